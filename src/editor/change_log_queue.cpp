/*
 * Builds dated change-log entries, holds them in memory and hands the whole batch to
 * change_log::Append at a save. The queue is emptied only after Append reports success, so a
 * failed write can be repeated with nothing missing. WriteNow goes through the same Append with a
 * single entry and leaves the queue alone.
 */
#include "editor/change_log_queue.h"

#include "platform/system.h"

const ChangeLogEntry& ChangeLogQueue::Queue(const std::string& database, const std::string& action, int mfn) {
  // The reference returned is to entry_, not to the queued copy: growth of pending_ does not
  // disturb it, but the next call overwrites it.
  entry_ = change_log::MakeEntry(database, action, mfn, platform::Now());
  pending_.push_back(entry_);
  return entry_;
}

void ChangeLogQueue::TakeBack(size_t index) {
  if (index < pending_.size()) pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(index));
}

bool ChangeLogQueue::Write(const std::string& logPath) {
  if (!change_log::Append(logPath, change_log::LineComputerName(), pending_)) return false;
  pending_.clear();
  return true;
}

namespace change_log {

std::string LineComputerName() {
  // The name is read into a 50-byte buffer: 49 bytes and the terminating zero.
  std::string name = platform::ComputerName();
  if (name.size() > 49) name.resize(49);
  return name;
}

bool WriteNow(const std::string& logPath, const std::string& database, const std::string& action, int mfn) {
  return Append(logPath, LineComputerName(), {MakeEntry(database, action, mfn, platform::Now())});
}

std::string WriteFailureMessage(const std::string& logPath) {
  return "Quorvel could not write to the change log " + logPath +
         ". Its entries are kept and will be written at the next save.";
}

}  // namespace change_log
