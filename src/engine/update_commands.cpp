/*
 * Parses a command string from left to right and carries out each command as soon as it is read.
 * Parser works on a copy of the record, and the copy replaces the original only once Run has
 * reached the end of the string. The first malformed command stops the run; its reason and
 * starting byte then make up the error text.
 */
#include "engine/update_commands.h"

#include <climits>

#include "engine/field_ops.h"
#include "engine/status.h"

namespace tyxo {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Reads a decimal number at i (at least one digit) no greater than max.
bool Number(std::string_view s, std::size_t& i, long long max, long long& out) {
  if (i >= s.size() || !IsDigit(s[i])) return false;
  out = 0;
  while (i < s.size() && IsDigit(s[i])) {
    out = out * 10 + (s[i] - '0');
    // Checking after each digit keeps out far from overflow: with max 65535, "65536" fails when
    // 6553 * 10 + 6 passes the limit.
    if (out > max) return false;
    ++i;
  }
  return true;
}

class Parser {
 public:
  Parser(Record& r, std::string_view s) : r_(r), s_(s) {}

  bool Run() {
    while (true) {
      while (i_ < s_.size() && IsBlank(s_[i_])) ++i_;
      if (i_ >= s_.size()) return true;
      // Kept for Error, which reports where the command began and not where parsing stopped.
      start_ = i_;
      const char c = Lower(s_[i_++]);
      bool ok = false;
      if (c == 'd') ok = Delete();
      else if (c == 'a') ok = Add();
      else if (c == '=') ok = SetMfn();
      else if (c == 's') ok = (SortFields(r_), true);
      else why_ = "unknown command";
      if (!ok) return false;
    }
  }

  std::string Error() const {
    return why_ + " at byte " + std::to_string(start_) + " (command starting '" +
           std::string(s_.substr(start_, 12)) + "')";
  }

 private:
  bool Tag(int& tag) {
    long long t = 0;
    if (!Number(s_, i_, 65535, t) || t < 1) {
      why_ = "a tag 1..65535 was expected";
      return false;
    }
    tag = static_cast<int>(t);
    return true;
  }

  bool Delete() {
    if (i_ < s_.size() && s_[i_] == '*') {
      ++i_;
      r_.fields.clear();
      return true;
    }
    if (i_ < s_.size() && s_[i_] == '.') {
      ++i_;
      r_.deleted = true;
      return true;
    }
    int tag = 0;
    if (!Tag(tag)) return false;
    // 0 stands for every occurrence, so an explicit "/0" has to be refused below or it would
    // delete them all.
    int occ = 0;
    if (i_ < s_.size() && s_[i_] == '/') {
      ++i_;
      long long n = 0;
      if (!Number(s_, i_, INT_MAX, n) || n < 1) {
        why_ = "an occurrence number from 1 was expected";
        return false;
      }
      occ = static_cast<int>(n);
    }
    DeleteField(r_, tag, occ);
    return true;
  }

  bool Add() {
    int tag = 0;
    if (!Tag(tag)) return false;
    if (i_ >= s_.size()) {
      why_ = "the delimiter after the tag is missing";
      return false;
    }
    // In "a245/Title/" the delimiter is "/" and the text is the 5 bytes up to the next one, so a
    // text can never hold its own delimiter.
    const char delimiter = s_[i_++];
    const std::size_t end = s_.find(delimiter, i_);
    if (end == std::string_view::npos) {
      why_ = "the closing delimiter is missing";
      return false;
    }
    const std::string_view text = s_.substr(i_, end - i_);
    if (!ValidContent(text)) {
      why_ = "the text holds a NUL byte";
      return false;
    }
    AddField(r_, tag, text);
    i_ = end + 1;
    return true;
  }

  bool SetMfn() {
    long long n = 0;
    // Unlike a tag, 0 is accepted here.
    if (!Number(s_, i_, INT_MAX, n)) {
      why_ = "an MFN was expected";
      return false;
    }
    r_.mfn = static_cast<int>(n);
    return true;
  }

  // Both the record and the text are borrowed and must outlive the parser.
  Record& r_;
  std::string_view s_;
  std::size_t i_ = 0;
  std::size_t start_ = 0;
  std::string why_;
};

}  // namespace

int ApplyUpdateCommands(Record& record, std::string_view commands, std::string* error) {
  Record work = record;
  Parser p(work, commands);
  if (!p.Run()) {
    if (error) *error = p.Error();
    return kBadCommand;
  }
  record = std::move(work);
  return kOk;
}

}  // namespace tyxo
