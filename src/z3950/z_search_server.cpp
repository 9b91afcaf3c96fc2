#include "z3950/z_search_server.h"

#include <yaz/zoom.h>

#include <cstring>
#include <optional>
#include <vector>

#include "app/worker_flags.h"
#include "db/message_entries.h"
#include "db/message_table.h"
#include "engine/tyxo.h"
#include "marc/iso2709_reader.h"
#include "platform/codepage.h"
#include "platform/decimal.h"
#include "z3950/z_busy_guard.h"
#include "z3950/z_databases.h"
#include "z3950/z_log.h"
#include "z3950/z_records.h"

namespace {

constexpr int kDumpSize = 32767;

// The YAZ objects of one search and the scratch database, released however the search ends.
class SearchResources {
 public:
  explicit SearchResources(CRecordStore& scratch) : scratch_(scratch) {}
  ~SearchResources() {
    scratch_.Close();
    if (results) ZOOM_resultset_destroy(results);
    if (connection) ZOOM_connection_destroy(connection);
    if (options) ZOOM_options_destroy(options);
  }
  SearchResources(const SearchResources&) = delete;
  SearchResources& operator=(const SearchResources&) = delete;

  ZOOM_options options = nullptr;
  ZOOM_connection connection = nullptr;
  ZOOM_resultset results = nullptr;

 private:
  CRecordStore& scratch_;
};

// YAZ's error of the connection, logged for the server: true when there was one.
bool LogConnectionError(ZOOM_connection connection, const std::string& server, CRecordStore& log,
                        const std::string& id) {
  const char* message = nullptr;
  const char* addinfo = nullptr;
  if (ZOOM_connection_error(connection, &message, &addinfo) == 0) return false;
  WriteZLogRecord(server + " - " + (message ? message : ""), addinfo ? addinfo : "", log, id);
  return true;
}

// Record i of the result set as raw ISO 2709, its character data converted from MARC-8 to
// ISO 8859-1: the text up to its first zero byte (never past the length YAZ reports, so a
// record without one is not read beyond its end); nullopt when the server did not deliver it.
std::optional<std::string> FetchRecord(ZOOM_resultset results, std::size_t i) {
  ZOOM_record record = ZOOM_resultset_record(results, i);
  int length = 0;
  const char* raw = record ? ZOOM_record_get(record, "raw; charset=marc8,iso-8859-1", &length) : nullptr;
  if (raw == nullptr) return std::nullopt;
  return std::string(raw, ::strnlen(raw, length > 0 ? static_cast<std::size_t>(length) : 0));
}

// Passes one fetched record through the scratch database into zrecs.mst: true when both
// additions went through.
bool StoreRecord(const std::string& text, CRecordStore& scratch, CRecordStore& records) {
  ZBusyGuard busy;
  const int scratchMfn = scratch.AddRecord(text, false);
  if (scratchMfn <= 0 || scratch.ReadRecord(scratchMfn, 0) != 0) return false;
  std::vector<char> dump(kDumpSize + 1, '\0');
  if (scratch.Dump(dump.data(), kDumpSize) < 0) return false;
  platform::OemToAnsiBuffer(dump.data(), dump.data());
  TyxoCopyRecord(scratch.GetSpace(), 0, records.GetSpace(), 0);
  return records.AddRecord(dump.data(), true, &ZStopRequested) > 0;
}

}  // namespace

bool ZSearchServer(const std::string& host, const std::string& port, const std::string& database,
                   const std::string& query, int maximum, const std::string& id, const std::string& serverName,
                   CRecordStore& records, CRecordStore& log, const ZWorkerSettings& settings,
                   std::string* workProblem) {
  CRecordStore scratch;
  const std::string scratchProblem = CreateZScratch(scratch);
  SearchResources yaz(scratch);
  if (!scratchProblem.empty()) {
    if (workProblem) *workProblem = scratchProblem;
    return false;
  }
  if (settings.attachGizmo) scratch.AttachGizmo();

  yaz.options = ZOOM_options_create();
  ZOOM_options_set(yaz.options, "preferredRecordSyntax", "usmarc");
  ZOOM_options_set(yaz.options, "elementSetName", "F");
  ZOOM_options_set(yaz.options, "databaseName", database.c_str());
  if (!settings.proxy.empty()) ZOOM_options_set(yaz.options, "proxy", settings.proxy.c_str());
  ZOOM_options_set(yaz.options, "timeout", std::to_string(settings.networkTimeoutSeconds).c_str());
  yaz.connection = ZOOM_connection_create(yaz.options);
  ZOOM_connection_connect(yaz.connection, host.c_str(), platform::ReadInt(port));
  if (LogConnectionError(yaz.connection, serverName, log, id)) return false;

  WriteZLogRecord(serverName + " - " + Msg(msg::kZConnected) + " " + host + ":" + port + "/" + database, "", log, id);
  WriteZLogRecord(serverName + " - " + Msg(msg::kZSearchingFor) + " " + query, "", log, id);
  yaz.results = ZOOM_connection_search_pqf(yaz.connection, query.c_str());
  if (LogConnectionError(yaz.connection, serverName, log, id)) return false;
  const std::size_t hits = ZOOM_resultset_size(yaz.results);
  WriteZLogRecord(serverName + " - " + Msg(msg::kZRecordsFound) + std::to_string(hits), "", log, id);

  const std::string tail = ZRetrievedRecord::Tail(host, port, database, serverName, id);
  const std::size_t limit = maximum > 0 ? static_cast<std::size_t>(maximum) : 0;
  int stored = 0;
  for (std::size_t i = 0; i < hits && i < limit && !ZStopRequested; ++i) {
    const std::optional<std::string> raw = FetchRecord(yaz.results, i);
    if (!raw || !StoreRecord(Iso2709ToFieldText(*raw, "3000") + tail, scratch, records)) {
      WriteZLogRecord(serverName + " - " + Msg(msg::kZNotDelivered), "", log, id);
      return false;
    }
    ++stored;
    if (i > 0 && i % 100 == 0) WriteZLogRecord(serverName + " - # Rec.: " + std::to_string(i), "", log, id);
  }
  WriteZLogRecord(serverName + " - " + Msg(msg::kZRecordsStored) + std::to_string(stored), "", log, id);
  return true;
}
