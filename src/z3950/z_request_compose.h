#pragma once
// One search request as the search form composes it, and its addition to the queue zsearchs.mst
// as a pending ZRequestRecord.
#include <string>
#include <vector>

#include "db/record_store.h"
#include "z3950/z_query.h"
#include "z3950/z_servers.h"

struct ZRequestForm {
  ZQueryTerms query;
  std::vector<ZServerRow> servers;  // the chosen rows, top to bottom
  std::string limit = "10";         // the stored limit (StoredLimit)
};

// What the submit of a form came to.
struct ZSubmitOutcome {
  int message = 0;  // the message-table entry to show (464, 463 or 466); 0 when queued
  int mfn = 0;      // the new request's MFN when queued
};

// The record text of a request with id and composition time `composed`.
std::string ZRequestText(const ZRequestForm& form, const std::string& id, const std::string& composed);

// Checks the form (term 1 given and term 2 before term 3: else entry 464; a server chosen: else
// entry 463) and adds the request with its lock under the id last MFN + 1 (a failed add: entry
// 466, nothing queued).
ZSubmitOutcome SubmitZRequest(CRecordStore& requests, const ZRequestForm& form);
