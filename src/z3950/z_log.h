#pragma once
// The log lines of a request in logz3950.mst.
#include <string>

#include "db/record_store.h"

// Appends one ZLogRecord for request id: message, then ":" + detail when there is one. The
// record is added with its lock (waiting a bounded time while the database is busy, or until a
// stop is requested); ZDatabaseBusy is raised meanwhile. The result of CRecordStore::AddRecord.
int WriteZLogRecord(const std::string& message, const std::string& detail, CRecordStore& log, const std::string& id);
