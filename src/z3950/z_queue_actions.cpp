/*
 * Carries out request and record actions on stores that the caller has opened. A request is
 * repeated by dumping its stored text, adding that as a new record and then correcting the copy in
 * the store's record slot. Retrieved records are changed by read, edit and write on that same
 * slot, so the order of these calls matters. Insertion also drives an editor session and marks the
 * source only after the session has saved.
 */
#include "z3950/z_queue_actions.h"

#include <vector>

#include "app/worker_flags.h"
#include "db/codepage_conversion.h"
#include "editor/record_session.h"
#include "engine/status.h"
#include "platform/files.h"
#include "z3950/z_databases.h"
#include "z3950/z_records.h"

namespace {

std::string DumpText(CTyxoDatabase& db) {
  std::vector<char> dump(CRecordStore::kFieldBufferSize, '\0');
  const int length = db.Dump(dump.data(), CRecordStore::kFieldBufferSize - 1);
  return length < 0 ? std::string() : std::string(dump.data(), static_cast<std::size_t>(length));
}

}  // namespace

int RepeatZRequest(CRecordStore& requests, int id) {
  // Positive codes become -1 below, since a value from 1 up would pass for the new MFN.
  const int read = requests.ReadRecord(id, 0);
  // A request that the worker holds locked still reads whole.
  if (read != 0 && read != tyxo::kLocked) return read < 0 ? read : -1;
  const std::string text = DumpText(requests);
  if (text.empty()) return -1;
  const int mfn = requests.AddRecord(ConvertDbToWindows(text), false);
  // Only a copy that was added may be changed: the slot still holds the original otherwise.
  if (mfn < 1) return mfn;
  // The copy's MFN is known only after the add, so id and status are replaced by a second write:
  // request 12 copied to MFN 30 gets id 30 and status 0.
  requests.DeleteField(ZRequestRecord::kStatus, 1);
  requests.DeleteField(ZRequestRecord::kId, 1);
  requests.AddField(ZRequestRecord::kStatus, zstatus::kPending);
  requests.AddField(ZRequestRecord::kId, std::to_string(mfn));
  requests.SortFields();
  if (requests.Write(false) != 0) return -1;
  return mfn;
}

bool DeleteZRecord(CRecordStore& records, int mfn) {
  if (mfn < 1 || ZDatabaseBusy) return false;
  if (records.Read(mfn, true) != 0) {
    records.UnlockRecord();
    return false;
  }
  records.MarkDeleted();
  const int written = records.Write(true);
  if (written != 0) {
    records.UnlockRecord();
    return false;
  }
  // Reached only when the deletion was written, so a failed write leaves the index entries alone;
  // the range covers this one record.
  records.UpdateInvertedFile(mfn, mfn);
  return true;
}

ZInsertOutcome InsertZRecord(CRecordStore& records, int mfn, CRecordSession& session) {
  ZInsertOutcome outcome;
  if (mfn < 1) return outcome;
  if (!session.StartImportedRecord()) {
    outcome.kind = ZInsertOutcome::kNotStarted;
    return outcome;
  }
  if (records.CopyToCatalogue(mfn, session.Database(), session.Settings().ldrBase) != 0) {
    // The new record holds nothing: the editor goes back to the record it showed.
    const int shown = session.CurrentMfn();
    if (shown >= 1 && shown <= session.RecordCount()) session.GoToRecord(shown);
    outcome.kind = ZInsertOutcome::kCopyFailed;
    return outcome;
  }
  outcome.problem = session.SaveRecordQuiet(false, true);
  if (!outcome.problem.empty()) {
    outcome.kind = ZInsertOutcome::kProblem;
    return outcome;
  }
  outcome.kind = ZInsertOutcome::kInserted;
  // The record is read again into the slot before it is marked, and one inserted earlier keeps its
  // single mark. A mark that fails leaves the outcome at kInserted, because the catalogue record
  // is already saved.
  if (records.ReadRecord(mfn, 0) == 0 && records.GetOccurrenceCount(ZRetrievedRecord::kInserted) <= 0) {
    records.AddField(ZRetrievedRecord::kInserted, "1");
    records.Write(false);
  }
  return outcome;
}

std::string ZRecordText(CRecordStore& records, int mfn) {
  if (mfn < 1 || records.Read(mfn, false) != 0) return "";
  return DumpText(records);
}

std::string ZRecordsSizeText() {
  const std::string path = GetWorkFolder() + ZDatabaseFiles::kRecords + ".mst";
  const std::int64_t size = platform::FileExists(path) ? platform::FileSize(path) : 0;
  // The division drops the remainder: 1536 bytes show as 1 Kb and 1023 bytes as 0 Kb.
  return std::to_string(size > 0 ? size / 1024 : 0) + " Kb";
}
