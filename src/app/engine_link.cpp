/*
 * Holds the engine calls that the application shell makes directly. StartEngine and ReleaseEngine
 * share the one handle in g_app, whereas the character tables are loaded through a handle of their
 * own, and the database functions work through CTyxoDatabase.
 */
#include "app/engine_link.h"

#include "app/message_table_load.h"
#include "db/database.h"
#include "db/database_damage.h"
#include "engine/tyxo.h"
#include "platform/files.h"

namespace {
int g_app = 0;
constexpr int kFieldBuffer = 32768;
}  // namespace

int StartEngine() {
  g_app = TyxoNewApplication();
  TyxoSetAppOption(g_app, 0);
  return g_app;
}

void ReleaseEngine() {
  // Zero means that no handle is held, so a repeated call does nothing.
  if (g_app != 0) TyxoDeleteApplication(g_app);
  g_app = 0;
}

void LoadEngineCharacterTables(const std::string& menuFolder) {
  int app = TyxoNewApplication();
  std::string upper = menuFolder + "tyxouc.tab";
  if (platform::FileExists(upper)) TyxoLoadUpperCaseTable(app, "@" + upper);
  std::string alphabet = menuFolder + "tyxoac.tab";
  if (platform::FileExists(alphabet)) TyxoLoadAlphabetTable(app, "@" + alphabet);
}

std::optional<std::vector<PositionalRecord>> ReadPositionalRecords(const std::string& path, int maxRecords,
                                                                   std::string* problem) {
  CTyxoDatabase db;
  if (db.Open(path) < 0) {
    if (problem) *problem = db.Damage().empty() ? MissingDatabaseMessage(path) : DamagedDatabaseMessage(path, db.Damage());
    db.Close();
    return std::nullopt;
  }
  std::vector<PositionalRecord> records;
  int last = db.GetLastMfn();
  // A negative maxRecords sets no limit. With 50 records, a maxRecords of 1 reads only MFN 1, and
  // 0 gives an empty list rather than nullopt.
  if (maxRecords >= 0 && last > maxRecords) last = maxRecords;
  std::vector<char> buffer(kFieldBuffer);
  for (int mfn = 1; mfn <= last; ++mfn) {
    PositionalRecord record;
    record.status = db.Read(mfn, false);
    if (!record.Deleted()) {
      // Every directory position, empty fields included.
      TyxoLeader leader;
      // A leader that cannot be read counts as zero fields, and the record is added empty.
      int count = TyxoReadLeader(db.GetSpace(), leader) >= 0 ? leader.fieldCount : 0;
      for (int pos = 1; pos <= count; ++pos) {
        // Cleared each time so that text of the previous field cannot show up in this one.
        buffer[0] = '\0';
        if (db.GetFieldAt(0, pos, buffer.data(), kFieldBuffer - 1) < 0) break;
        record.fields.emplace_back(buffer.data());
      }
    }
    // Deleted records are added too, without fields, so the record of an MFN is found at index MFN
    // - 1.
    records.push_back(std::move(record));
  }
  db.Close();
  return records;
}

void OpenClipboardDatabase(CTyxoDatabase& db) {
  const std::string path = "c:\\temp\\temp.mst";
  // An existing file is opened as it stands, so its records carry over from earlier runs.
  if (!platform::FileExists(path)) {
    platform::CreateFolder("c:\\temp\\");
    db.Create(path, false);
  }
  db.Open(path);
}
