#pragma once
// The flags the user-interface thread shares with the Z39.50 worker.
#include <atomic>

// Asks a running worker to stop at its next check; lowered by the next timer tick that finds no
// worker running.
extern std::atomic<bool> ZStopRequested;
// A worker runs, or the maintenance dialog holds the flag so that none starts. Claimed with one
// test-and-set on the user-interface thread; the worker lowers it at its end.
extern std::atomic<bool> ZWorkerRunning;
// The worker is writing into the Z39.50 work databases.
extern std::atomic<bool> ZDatabaseBusy;

// Claims ZWorkerRunning; false when it was raised already.
inline bool ClaimWorkerRunning() { return !ZWorkerRunning.exchange(true); }
