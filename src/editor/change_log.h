#pragma once
// The change log: one text line per action on a record, appended to the file named by 939=.
// A line is "[" + computer name + "];" followed by the database, action and MFN parts of an
// entry and its time stamp "YYYYMMDD HHMMSS", ended by CR LF, for example
//   [CAT01];[BIBLIO];[Updated];[15];20261218 093005
// Entries are queued by the record editor and written at the next save; opening a database
// writes its "Opened" line at once.
#include <string>
#include <vector>

#include "platform/system.h"

struct ChangeLogEntry {
  std::string user = "[user];";  // kept in every entry, never written
  std::string database;          // "[" + database name + "];"
  std::string action;            // "[" + action + "];"
  std::string mfn;               // "[" + MFN + "];"
  std::string timeStamp;         // "YYYYMMDD HHMMSS"
};

namespace change_log {

std::string TimeStamp(const platform::LocalTime& t);
ChangeLogEntry MakeEntry(const std::string& database, const std::string& action, int mfn,
                         const platform::LocalTime& when);
// The line written for an entry, CR LF included.
std::string Line(const std::string& computerName, const ChangeLogEntry& entry);
// Appends the lines of the entries to the log file (created when missing, never truncated).
// False when the file cannot be opened; nothing is written then.
bool Append(const std::string& logPath, const std::string& computerName, const std::vector<ChangeLogEntry>& entries);

}  // namespace change_log
