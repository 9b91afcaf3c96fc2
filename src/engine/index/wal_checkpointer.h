#pragma once
// WAL checkpoints off the callers' path. A connection in WAL mode would copy its WAL back into
// the database on the commit that filled it (tens of milliseconds at a time); instead its commits
// hand the file to one background thread of the process, which checkpoints it (passively, never
// waiting for readers or writers) with a connection it opens and closes around each checkpoint.
// The WAL starts afresh only when a writer begins after a checkpoint has copied all of it; under
// back-to-back writes each pass leaves the last commits behind, so the thread repeats its pass
// (each copying only what was committed meanwhile) until the WAL is caught up. No commit ever
// checkpoints itself.
// Around fork() no checkpoint is running and no such connection is open; a child process starts
// a thread of its own when it needs one.
#include <sqlite3.h>

#include <string>

namespace tyxo::ix {

// Routes the connection's commits to the background checkpoints. `hostPath` must outlive the
// connection.
void UseBackgroundCheckpoints(sqlite3* db, const std::string* hostPath);

// Checkpoints the file now on the caller's thread (after a bulk build) and, when no reader
// still needs the WAL, cuts it to nothing: the build's pages then reach the disk as part of the
// build, instead of being written back under the one-record updates that follow it.
void CheckpointNow(sqlite3* db);

// Waits until no background checkpoint is pending (for benchmarks and tests).
void WaitForCheckpoints();

}  // namespace tyxo::ix
