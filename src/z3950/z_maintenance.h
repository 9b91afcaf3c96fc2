#pragma once
// The upkeep of the Z39.50 work databases, without widgets: the retrieved records and log of one
// request deleted, all three databases emptied, both inverted files rebuilt, every lock cleared.
// It runs while the maintenance command keeps the worker away, so it takes no other precautions.
#include <string>

#include "db/record_store.h"

class CZMaintenance {
 public:
  // Opens (creating when missing) the three work databases; "" or the path that failed.
  std::string Open();
  void Close();

  CRecordStore& Requests() { return requests_; }
  CRecordStore& Records() { return records_; }
  CRecordStore& Log() { return log_; }

  // The retrieved records of request id found by the index.
  int CountRecords(int id);

  struct DeleteOutcome {
    int records = 0;         // the hits of the index search
    bool reindexed = false;  // both inverted files rebuilt
  };
  // Marks every retrieved record and log line of request id deleted, logs how many records were
  // found ("<entry 483>:<n>") and rebuilds both inverted files. The request itself stays.
  DeleteOutcome DeleteRequest(int id);
  // Empties the three databases (request ids start again at 1) and rebuilds both inverted files.
  void DeleteAll();
  // Rebuilds the inverted files of the retrieved records and of the log: true when both did.
  bool ReindexAll();
  // Clears every record lock of the three databases: true when all three did.
  bool UnlockAll();

 private:
  CRecordStore records_, log_, requests_;
};
