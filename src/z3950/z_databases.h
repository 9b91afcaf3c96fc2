#pragma once
// Opening the Z39.50 work databases of the work folder C:\Temp\: the retrieved records zrecs.mst
// and the log logz3950.mst (each with its index definition, written beside them as zrecs.fst and
// logz3950.fst) and the request queue zsearchs.mst (read by MFN only); and the scratch database
// ztemp.mst that the worker makes anew for each server search.
//
// A database that is missing is created (master file only) and then opened master-only. Every
// step is checked: the open functions return "" when all went well, otherwise the Windows path
// of the folder or database that could not be created or opened (the stores opened before it
// stay open; CloseZDatabases closes all three either way).
#include <string>

#include "db/record_store.h"

struct ZDatabaseFiles {
  static constexpr const char* kRecords = "zrecs";
  static constexpr const char* kLog = "logz3950";
  static constexpr const char* kRequests = "zsearchs";
  static constexpr const char* kScratch = "ztemp";
  // The index definitions: a search for a request id finds its records and its log lines.
  static constexpr const char* kRecordsFst = "1 0 v9010^a";
  static constexpr const char* kLogFst = "1 0 v1";
};

std::string OpenZDatabases(CRecordStore& records, CRecordStore& log, CRecordStore& requests);
void CloseZDatabases(CRecordStore& records, CRecordStore& log, CRecordStore& requests);

// ztemp.mst created empty (an existing one is emptied) and left open in scratch: "" or its path.
std::string CreateZScratch(CRecordStore& scratch);
