/*
 * Turns an action on a record into log text. MakeEntry stores database, action and MFN already
 * bracketed and ended by ";", so Line only joins them behind the computer name. Append builds one
 * string of all the lines and hands it over in a single locked append.
 */
#include "change_log.h"

#include "platform/files.h"

namespace change_log {

namespace {

// Zero-filled decimal of at least `width` digits, as "%.<width>d" prints it.
std::string Digits(int value, int width) {
  bool negative = value < 0;
  // Widening first lets the lowest int be negated without overflow. The sign stands outside the
  // padding: -5 at width 2 gives "-05".
  std::string s = std::to_string(negative ? -static_cast<long long>(value) : value);
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), '0');
  return negative ? "-" + s : s;
}

}  // namespace

std::string TimeStamp(const platform::LocalTime& t) {
  return Digits(t.year, 4) + Digits(t.month, 2) + Digits(t.day, 2) + " " + Digits(t.hour, 2) +
         Digits(t.minute, 2) + Digits(t.second, 2);
}

ChangeLogEntry MakeEntry(const std::string& database, const std::string& action, int mfn,
                         const platform::LocalTime& when) {
  ChangeLogEntry e;
  e.database = "[" + database + "];";
  e.action = "[" + action + "];";
  e.mfn = "[" + std::to_string(mfn) + "];";
  e.timeStamp = TimeStamp(when);
  return e;
}

std::string Line(const std::string& computerName, const ChangeLogEntry& entry) {
  return "[" + computerName + "];" + entry.database + entry.action + entry.mfn + entry.timeStamp + "\r\n";
}

bool Append(const std::string& logPath, const std::string& computerName, const std::vector<ChangeLogEntry>& entries) {
  std::string text;
  for (const ChangeLogEntry& e : entries) text += Line(computerName, e);
  if (logPath.empty()) return false;
  return platform::AppendLocked(logPath, text);
}

}  // namespace change_log
