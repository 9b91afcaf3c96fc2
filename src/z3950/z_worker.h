#pragma once
// The Z39.50 worker: one pass through the request queue zsearchs.mst on a thread of its own.
// Each pending request is taken (status "1"), searched on every server it names (ZSearchServer)
// and given its outcome ("2", or "9" when a server failed; the starting value, which reads as
// pending, when no server was searched). At the end the inverted files of zrecs.mst and
// logz3950.mst are brought up to date when a request was taken, and the databases are closed.
//
// The worker touches no widget: its progress goes to the host's status text, and as its last act
// it lowers ZWorkerRunning and tells the host it has finished. It reads message-table texts
// through Msg, which copies each under the table's lock.
//
// Waits are bounded: a locked request is tried again a short pause apart until the settings'
// bound passes or a stop is requested, and the final re-lock of a request makes at most five
// tries; giving up ends the run with message-table entry 465. Such a run, like every other, still
// updates the indexes of what it fetched and closes the three databases. A work database that
// cannot be created or opened ends the run with entry 434 and its path.
#include <string>

#include "db/record_store.h"
#include "z3950/z_worker_settings.h"

// Where the worker reports: in the program the main frame, under its status lock.
class ZWorkerHost {
 public:
  virtual ~ZWorkerHost() = default;
  virtual void SetStatusText(const std::string& text) = 0;
  // The worker's last act (it has lowered ZWorkerRunning before).
  virtual void WorkerFinished() = 0;
};

// One run of the worker on the calling thread. ZWorkerRunning is raised (again) at its start.
void RunZRetrieval(ZWorkerHost& host, const ZWorkerSettings& settings);

// Brings the inverted files of the retrieved records and of the log up to date over MFN 1 to
// the last MFN of each database that has records; ZDatabaseBusy is raised meanwhile.
void UpdateZIndexes(CRecordStore& records, CRecordStore& log);
