/*
 * Holds the three work stores and runs bulk upkeep on them: deletion by request id, emptying,
 * index rebuilds and lock clearing. Open has to come before the searches; DeleteAll closes and
 * reopens the stores itself. Both kinds of deletion finish with ReindexAll, so that later searches
 * match what is stored.
 */
#include "z3950/z_maintenance.h"

#include <vector>

#include "db/message_entries.h"
#include "db/message_table.h"
#include "z3950/z_databases.h"
#include "z3950/z_records.h"

namespace {

// Marks the records that a search of the store for id finds deleted: the number of hits.
int DeleteFound(CRecordStore& store, int id) {
  const int hits = store.Search(std::to_string(id));
  // The MFNs are copied first, so the loop that reads and writes records does not depend on the
  // hit list.
  std::vector<int> mfns;
  for (int k = 1; k <= hits; ++k) mfns.push_back(store.GetHitMfn(k));
  for (int mfn : mfns) {
    // A hit that cannot be read is left as it is but still counts in the result.
    if (store.ReadRecord(mfn, 0) != 0) continue;
    store.MarkDeleted();
    store.Write(false);
  }
  return hits;
}

}  // namespace

std::string CZMaintenance::Open() { return OpenZDatabases(records_, log_, requests_); }

void CZMaintenance::Close() { CloseZDatabases(records_, log_, requests_); }

int CZMaintenance::CountRecords(int id) { return records_.Search(std::to_string(id)); }

CZMaintenance::DeleteOutcome CZMaintenance::DeleteRequest(int id) {
  DeleteOutcome outcome;
  const std::string idText = std::to_string(id);
  outcome.records = DeleteFound(records_, id);
  DeleteFound(log_, id);
  // Written after the old log lines are marked, so that it outlives them, and before the rebuild,
  // which covers the new line too.
  log_.AddRecord(ZLogRecord::Text(idText, GetLocalTimeStamp(), Msg(msg::kZRecordsDeleted), std::to_string(outcome.records)),
                 true);
  outcome.reindexed = ReindexAll();
  return outcome;
}

void CZMaintenance::DeleteAll() {
  Close();
  std::string problem;
  const std::string folder = GetWorkFolder(&problem);
  if (problem.empty()) {
    for (const char* name : {ZDatabaseFiles::kRecords, ZDatabaseFiles::kLog, ZDatabaseFiles::kRequests}) {
      CRecordStore fresh;
      fresh.Create(folder + name + ".mst", false);
      fresh.Close();
    }
  }
  Open();
  ReindexAll();
}

bool CZMaintenance::ReindexAll() {
  const int records = records_.ReindexAll();
  const int log = log_.ReindexAll();
  // Both rebuilds have run by now: a failure of the first does not skip the second.
  return records == 0 && log == 0;
}

bool CZMaintenance::UnlockAll() {
  const int requests = requests_.ForceUnlock();
  const int log = log_.ForceUnlock();
  const int records = records_.ForceUnlock();
  return requests >= 0 && log >= 0 && records >= 0;
}
