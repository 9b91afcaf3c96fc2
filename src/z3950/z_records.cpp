/*
 * Builds the tagged texts of log lines and of the fields that end a retrieved record, and formats
 * the local clock. Values other than the log stamp pass through ZSafeText on their way in, so an
 * angle bracket inside one cannot close its field or start another.
 */
#include "z3950/z_records.h"

#include <cstdio>

#include "platform/decimal.h"
#include "platform/system.h"

std::string ZSafeText(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '<') c = '[';
    else if (c == '>') c = ']';
  }
  return out;
}

int zstatus::Value(std::string_view status) { return platform::ReadInt(status); }

// Host h, port 210, database d and server name s give field 9001 the content ^ah:210/d^bs.
std::string ZRetrievedRecord::Tail(const std::string& host, const std::string& port, const std::string& database,
                                   const std::string& serverName, const std::string& id) {
  return "<9000>1</9000><9001>^a" + ZSafeText(host) + ":" + ZSafeText(port) + "/" + ZSafeText(database) + "^b" +
         ZSafeText(serverName) + "</9001><9010>^a" + ZSafeText(id) + "</9010>";
}

// The stamp goes in unchanged, so callers must pass one without angle brackets, as
// GetLocalTimeStamp yields.
std::string ZLogRecord::Text(const std::string& id, const std::string& stamp, const std::string& message,
                             const std::string& detail) {
  const std::string safeId = ZSafeText(id);
  std::string text = "<1>" + safeId + "</1><2>" + stamp + "</2><3>" + ZSafeText(message);
  if (!detail.empty()) text += ":" + ZSafeText(detail);
  return text + "</3><4>" + safeId + "</4>";
}

namespace {

// The pattern must take exactly six unsigned values, in order from year to second.
std::string FormatTime(const char* pattern) {
  const platform::LocalTime t = platform::Now();
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, pattern, static_cast<unsigned>(t.year), static_cast<unsigned>(t.month),
                static_cast<unsigned>(t.day), static_cast<unsigned>(t.hour), static_cast<unsigned>(t.minute),
                static_cast<unsigned>(t.second));
  return buffer;
}

}  // namespace

std::string GetLocalTimeText() { return FormatTime("%4u-%02u-%02u %02u:%02u:%02u"); }
// Zero padding keeps month to second at two digits, so stamps with four-digit years sort by time
// as plain text.
std::string GetLocalTimeStamp() { return FormatTime("%4u%02u%02u%02u%02u%02u"); }
