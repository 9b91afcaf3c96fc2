#pragma once
// The listings of the Z39.50 dialogs, without widgets: the queued requests newest first, and the
// retrieved records and log lines of one request found through the indexes.
//
// Results and log are refused while the worker writes (ZDatabaseBusy) or while the database
// holds a lock, before and during the listing; a refusal keeps the rows listed so far.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "db/record_store.h"

// One request of the requests grid: the six cells and the colour of its status.
struct ZRequestRow {
  std::array<std::string, 6> cells;
  std::uint32_t colour = 0;
};

// While the newest request reads as locked, it is tried again this long before it is skipped.
inline constexpr int kZNewestRequestWaitMillis = 2000;

// The requests newest first: the newest is waited for a while when it is locked elsewhere, every
// other locked request is skipped, and the first read that fails otherwise (below MFN 1, a
// deleted or unreadable request) ends the listing.
std::vector<ZRequestRow> ListZRequests(CRecordStore& requests, int newestWaitMillis = kZNewestRequestWaitMillis);

// One retrieved record of the results grid.
struct ZResultRow {
  int mfn = 0;
  std::array<std::string, 4> cells;  // CRecordStore::GetResultCell(1..4)
  bool inserted = false;             // holds field 3001
};

struct ZResultListing {
  bool refused = false;
  int hits = 0;  // of the index search
  std::vector<ZResultRow> rows;
};
ZResultListing ListZResults(CRecordStore& records, int id);

// One line of the log grid: the fields at directory positions 2 and 3.
struct ZLogRow {
  std::string stamp;
  std::string message;
};

struct ZLogListing {
  bool refused = false;
  std::vector<ZLogRow> rows;
};
ZLogListing ListZLog(CRecordStore& log, int id);
