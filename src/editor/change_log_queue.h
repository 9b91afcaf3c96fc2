#pragma once
// The change-log queue of a record view: entries are queued as the cataloguer acts on records
// and written, one line each (change_log.h), by the view's next save. The file is appended to
// under an exclusive lock, so workstations sharing one log never mix their lines; a file that
// cannot be opened keeps the queue for the next save, so no entry is lost.
//
// Typical use by a record view:
//   queue.Queue(dbName, "Updated", currentMfn);           // when the action happens
//   if (!queue.Write(config.changeLogFile))                      // at the end of every save
//     platform::ShowMessage(change_log::WriteFailureMessage(config.changeLogFile));
//   change_log::WriteNow(config.changeLogFile, dbName, "Opened", mfn);   // when a database opens
// The clock (platform::Now) and the computer name (platform::ComputerName) are read when an
// entry is queued and when lines are written.
#include <string>
#include <vector>

#include "editor/change_log.h"

class ChangeLogQueue {
 public:
  // Builds the entry for an action on MFN mfn of the database, dated now, and queues a copy of
  // it; the built entry is returned (the entry under construction).
  const ChangeLogEntry& Queue(const std::string& database, const std::string& action, int mfn);

  const std::vector<ChangeLogEntry>& Entries() const { return pending_; }
  bool Empty() const { return pending_.empty(); }
  // Forgets the queued entries without writing them (a view that starts afresh).
  void Clear() { pending_.clear(); }
  // Takes back the entry queued at position index (an action that did not take place after
  // all); nothing when there is no such entry.
  void TakeBack(size_t index);

  // Appends one line per queued entry, in queue order, to the log file (created when missing,
  // never truncated), reading the computer name once, and empties the queue. An empty queue
  // still creates a missing file, writing nothing. False when the file cannot be opened or
  // written: the queue is kept whole for the next save.
  bool Write(const std::string& logPath);

 private:
  ChangeLogEntry entry_;
  std::vector<ChangeLogEntry> pending_;
};

namespace change_log {

// The computer name as a line holds it: platform::ComputerName(), at most 49 bytes.
std::string LineComputerName();

// Writes the line of one entry at once, dated now, without the queue (the "Opened" line of a
// database being opened), under the same lock. False when the file cannot be opened or written.
bool WriteNow(const std::string& logPath, const std::string& database, const std::string& action, int mfn);

// The text that tells the cataloguer the change log could not be written and is kept.
std::string WriteFailureMessage(const std::string& logPath);

}  // namespace change_log
