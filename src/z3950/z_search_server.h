#pragma once
// One search of a request on one server: connect through YAZ's ZOOM client, search with the PQF
// query, fetch up to `maximum` records as raw ISO 2709 (MARC-8 converted to ISO 8859-1), pass
// each through the scratch database ztemp.mst (where the character map applies) and store it in
// zrecs.mst with the request id in 9010 ^a. The server's lines go to the log (z_log.h): its
// errors with YAZ's message and additional information, the hit count, a line after the
// records with index 100, 200, ... and the number of records stored.
//
// Between records the stop flag ZStopRequested is seen; a record is stored only when both its
// additions went through, otherwise the search ends as for a record not delivered. Every way out
// closes the scratch database and destroys the YAZ objects.
#include <string>

#include "db/record_store.h"
#include "z3950/z_worker_settings.h"

// True when the search ran and every record asked for was fetched and stored (a stop ends the
// records early and still counts as true); false on a connection or search error or a record
// that was not delivered. When the scratch database cannot be made, *workProblem (when given)
// receives its path and false is returned.
bool ZSearchServer(const std::string& host, const std::string& port, const std::string& database,
                   const std::string& query, int maximum, const std::string& id, const std::string& serverName,
                   CRecordStore& records, CRecordStore& log, const ZWorkerSettings& settings,
                   std::string* workProblem = nullptr);
