#pragma once
// The records of the Z39.50 work databases: the tags of each layout, the request status values
// and the tagged texts the worker writes. Text that comes from outside (server names, hosts,
// database names, queries, a server's diagnostics and the records' own content) goes through
// ZSafeText before it enters a tagged text, so no server can open a field of its own.
//
// The row colours of the status values are CRecordStore::GetSearchStatusColour's (src/db).
#include <string>
#include <string_view>

// "<" and ">" replaced by "[" and "]".
std::string ZSafeText(std::string_view text);

// One queued search of zsearchs.mst.
struct ZRequestRecord {
  static constexpr int kId = 1;         // the MFN the record was expected to get
  static constexpr int kComposed = 2;   // GetLocalTimeText when the request was made
  static constexpr int kQueryShown = 3;
  static constexpr int kServer = 4;     // one occurrence per server: ^a host ^b port ^c database ^d name
  static constexpr int kLimit = 5;      // records per server, decimal
  static constexpr int kPqf = 6;
  static constexpr int kStatus = 7;
};

// The values of ZRequestRecord::kStatus, read as a decimal number (no digits reads as 0).
namespace zstatus {
inline constexpr const char* kPending = "0";
inline constexpr const char* kTaken = "1";
inline constexpr const char* kDone = "2";
inline constexpr const char* kFailed = "9";
// The worker's starting value, written back when no server was searched: it reads as pending.
inline constexpr const char* kStarting = "\x01";
// The decimal value of a status text.
int Value(std::string_view status);
}  // namespace zstatus

// One record fetched from a server, in zrecs.mst: the record's own fields, then these.
struct ZRetrievedRecord {
  static constexpr int kLeader = 3000;
  static constexpr int kOne = 9000;      // always "1"
  static constexpr int kSource = 9001;   // ^a host:port/database ^b server name
  static constexpr int kRequest = 9010;  // ^a request id
  static constexpr int kInserted = 3001; // "1" once copied into a catalogue

  // The fields 9000, 9001 and 9010 that follow the record's own.
  static std::string Tail(const std::string& host, const std::string& port, const std::string& database,
                          const std::string& serverName, const std::string& id);
};

// One log line of logz3950.mst. The log grid reads the fields by position, so the text keeps
// them in this order.
struct ZLogRecord {
  static constexpr int kId = 1;
  static constexpr int kStamp = 2;    // GetLocalTimeStamp
  static constexpr int kMessage = 3;  // message, or message ":" detail
  static constexpr int kIdAgain = 4;

  static std::string Text(const std::string& id, const std::string& stamp, const std::string& message,
                          const std::string& detail);
};

// One server of server.mst (maintained outside the program, only read).
struct ZServerRecord {
  static constexpr int kName = 1;
  static constexpr int kHost = 2;
  static constexpr int kPort = 3;
  static constexpr int kDatabase = 4;
  static constexpr int kReadLimit = 255;  // characters read of each field
};

// The local clock as "YYYY-MM-DD hh:mm:ss" and as "YYYYMMDDhhmmss".
std::string GetLocalTimeText();
std::string GetLocalTimeStamp();
