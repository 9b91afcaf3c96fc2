#pragma once
// Cuts a stream of ISO 2709 bytes, given piece by piece in any sizes, into records at the record
// terminator 0x1D, holding only the record being assembled.
//
// Blanks, tabs, line ends and end-of-file bytes (0x1A) before a record's leader are dropped:
// files written elsewhere put them between records or at their end. A piece that holds nothing
// else is not a record and is passed over. A record longer than kMaxRecordLength bytes (its
// terminator included) cannot be ISO 2709: it is discarded up to the next terminator and counted
// as too long, so memory stays bounded whatever the input holds. Bytes after the last terminator
// are an unfinished record and are dropped.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

class IsoRecordSplitter {
 public:
  static constexpr std::size_t kMaxRecordLength = 99999;
  // Receives each record without its terminator; the view lives until the sink returns.
  using Sink = std::function<void(std::string_view record)>;

  explicit IsoRecordSplitter(Sink sink);

  void Feed(std::string_view bytes);
  // Records discarded as too long so far.
  int TooLong() const { return tooLong_; }

 private:
  void Append(std::string_view bytes);

  Sink sink_;
  std::string current_;
  bool discarding_ = false;
  int tooLong_ = 0;
};

// Whether a piece has the shape of an ISO 2709 record: a leader whose record length (positions
// 0-4) and base address of data (12-16) are decimal digits, followed by a directory of at least
// one 12-character entry closed by the field terminator 0x1E. A record whose stated length or
// base address is merely wrong still passes: the reader does not rely on them.
bool HasIso2709Shape(std::string_view record);
