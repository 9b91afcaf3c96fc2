/*
 * Carries a partly read record in current_ from one Feed call to the next and hands it to the sink
 * once its terminator turns up. Append gathers the bytes; when a record outgrows the limit it sets
 * discarding_, which holds across calls until Feed meets the next terminator. HasIso2709Shape is a
 * separate test that keeps no state.
 */
#include "marc/iso_record_splitter.h"

#include <algorithm>

namespace {

constexpr char kRecordTerminator = '\x1D';
constexpr char kFieldTerminator = '\x1E';
constexpr char kEndOfFile = '\x1A';
constexpr std::size_t kLeaderLength = 24;
constexpr std::size_t kEntryLength = 12;

bool IsFiller(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == kEndOfFile; }

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

IsoRecordSplitter::IsoRecordSplitter(Sink sink) : sink_(std::move(sink)) {}

void IsoRecordSplitter::Feed(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t end = bytes.find(kRecordTerminator);
    Append(bytes.substr(0, end));
    if (end == std::string_view::npos) return;
    if (!discarding_ && !current_.empty()) sink_(current_);
    current_.clear();
    discarding_ = false;
    bytes.remove_prefix(end + 1);
  }
}

void IsoRecordSplitter::Append(std::string_view bytes) {
  if (discarding_) return;
  // Filler is skipped only while nothing has been gathered, so blanks inside a record survive even
  // when a piece starts with them.
  if (current_.empty()) {
    std::size_t skip = 0;
    while (skip < bytes.size() && IsFiller(bytes[skip])) ++skip;
    bytes.remove_prefix(skip);
  }
  // The record and its terminator must fit in kMaxRecordLength bytes.
  if (current_.size() + bytes.size() >= kMaxRecordLength) {
    // With the limit at 99999, a total of 99998 bytes still passes and 99999 does not.
    current_.clear();
    discarding_ = true;
    ++tooLong_;
    return;
  }
  current_.append(bytes);
}

bool HasIso2709Shape(std::string_view record) {
  if (record.size() < kLeaderLength) return false;
  if (!AllDigits(record.substr(0, 5)) || !AllDigits(record.substr(12, 5))) return false;
  const std::size_t directoryEnd = record.find(kFieldTerminator);
  return directoryEnd != std::string_view::npos && directoryEnd >= kLeaderLength + kEntryLength;
}
