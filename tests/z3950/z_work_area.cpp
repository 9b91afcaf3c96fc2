/*
 * Opens the three work databases directly, so that a test can queue a request and look at what a
 * worker left behind. Each ZWorkArea call that touches the databases holds them through an
 * OpenWork object and lets go of them on return, so nothing stays open between calls.
 * RecordingHost keeps its texts and its finished flag under one mutex, so one thread may report
 * while another reads.
 */
#include "z_work_area.h"

#include <vector>

#include "engine/status.h"
#include "engine/tyxo.h"
#include "z3950/z_databases.h"
#include "z3950/z_records.h"

namespace {

// The three work databases, open for the life of the object.
struct OpenWork {
  CRecordStore records, log, requests;
  OpenWork() { OpenZDatabases(records, log, requests); }
  // Closing in the destructor covers the early returns too, such as the nullopt one in Status.
  ~OpenWork() { CloseZDatabases(records, log, requests); }
};

// An absent field and an empty one both come back as "". The size passed is one less than the
// buffer, which leaves room for a closing zero.
std::string Field(CRecordStore& store, int tag) {
  std::vector<char> buffer(CRecordStore::kFieldBufferSize, '\0');
  return store.GetField(tag, 0, 1, buffer.data(), CRecordStore::kFieldBufferSize - 1) > 0 ? buffer.data() : "";
}

// Positions in the directory count from 1. Repeated tags each get their own entry, and the
// multimap keeps them in the order they were inserted.
ZTestFields AllFields(CRecordStore& store) {
  std::vector<TyxoDirectoryEntry> directory;
  TyxoReadDirectory(store.GetSpace(), 1, 100000, directory);
  ZTestFields fields;
  std::vector<char> buffer(CRecordStore::kFieldBufferSize, '\0');
  for (int pos = 1; pos <= static_cast<int>(directory.size()); ++pos) {
    int tag = 0;
    // The buffer is shared by all fields: emptying it keeps the text of the previous field from
    // being taken for this one if the call writes nothing.
    buffer[0] = '\0';
    store.GetFieldAtWithTag(0, pos, buffer.data(), CRecordStore::kFieldBufferSize - 1, &tag);
    fields.emplace(tag, buffer.data());
  }
  return fields;
}

}  // namespace

std::string ZWorkArea::Server(const std::string& name, int port, const std::string& database) {
  return "^a127.0.0.1^b" + std::to_string(port) + "^c" + database + "^d" + name;
}

int ZWorkArea::Queue(const ZTestRequest& request) const {
  OpenWork work;
  // Field 1 has to hold the id before the record exists, so the next MFN is worked out in advance:
  // after a last MFN of 4 the text starts with "<1>5</1>". This matches the returned MFN as long
  // as nothing else appends in between.
  const std::string id = std::to_string(work.requests.GetLastMfn() + 1);
  std::string text = "<1>" + id + "</1><2>" + GetLocalTimeText() + "</2><3>shown</3>";
  for (const auto& server : request.servers) text += "<4>" + server + "</4>";
  text += "<5>" + request.limit + "</5><6>" + request.pqf + "</6>";
  if (request.status) text += "<7>" + *request.status + "</7>";
  return work.requests.AddRecord(text, true);
}

std::optional<std::string> ZWorkArea::Status(int mfn) const {
  OpenWork work;
  const int read = work.requests.ReadRecord(mfn, 0);  // a locked request still reads
  // The occurrence count is asked first because Field gives "" for an absent field as well as for
  // an empty one.
  if ((read != 0 && read != tyxo::kLocked) || work.requests.GetOccurrenceCount(7) <= 0) return std::nullopt;
  return Field(work.requests, 7);
}

std::vector<std::string> ZWorkArea::Log(int id) const {
  std::vector<std::string> lines;
  for (const ZTestFields& fields : LogRecords(id)) {
    const auto message = fields.find(3);
    // A log record without field 3 still adds an empty line, so Log and LogRecords have the same
    // length.
    lines.push_back(message == fields.end() ? std::string() : message->second);
  }
  return lines;
}

std::vector<ZTestFields> ZWorkArea::LogRecords(int id) const {
  OpenWork work;
  std::vector<ZTestFields> out;
  // Unlike in Status, a record is skipped on any read result other than 0, a locked one included.
  for (int mfn = 1; mfn <= work.log.GetLastMfn(); ++mfn)
    if (work.log.ReadRecord(mfn, 0) == 0 && Field(work.log, 1) == std::to_string(id)) out.push_back(AllFields(work.log));
  return out;
}

std::vector<ZTestFields> ZWorkArea::Records(int id) const {
  OpenWork work;
  std::vector<ZTestFields> out;
  // The whole field is compared, so id 1 matches "^a1" but not "^a12".
  for (int mfn = 1; mfn <= work.records.GetLastMfn(); ++mfn)
    if (work.records.ReadRecord(mfn, 0) == 0 && Field(work.records, 9010) == "^a" + std::to_string(id))
      out.push_back(AllFields(work.records));
  return out;
}

int ZWorkArea::Found(int id) const {
  OpenWork work;
  // Records scans the file by MFN; this answer comes from the inverted file and so depends on how
  // far the index was brought up to date.
  return work.records.Search(std::to_string(id));
}

int ZWorkArea::LastMfn(const std::string& name) const {
  OpenWork work;
  if (name == "zrecs") return work.records.GetLastMfn();
  if (name == "logz3950") return work.log.GetLastMfn();
  // Any name other than the two above ends up here, a misspelled one too.
  return work.requests.GetLastMfn();
}

void RecordingHost::SetStatusText(const std::string& text) {
  std::lock_guard lock(mutex_);
  texts_.push_back(text);
}

void RecordingHost::WorkerFinished() {
  std::lock_guard lock(mutex_);
  finished_ = true;
}

std::vector<std::string> RecordingHost::Texts() const {
  std::lock_guard lock(mutex_);
  return texts_;
}

std::string RecordingHost::Last() const {
  std::lock_guard lock(mutex_);
  // back() on an empty vector is undefined, so "" stands for no text so far.
  return texts_.empty() ? std::string() : texts_.back();
}

void RecordingHost::Clear() {
  std::lock_guard lock(mutex_);
  texts_.clear();
  finished_ = false;
}

bool RecordingHost::Finished() const {
  std::lock_guard lock(mutex_);
  return finished_;
}
