#pragma once
// Internal to src/engine: reading a format text byte by byte: blanks and comments, words, numbers,
// literals, and the failure that ends a compile. The parser recurses through functions that keep
// their frames small, so everything that builds strings (the failure messages) lives out of line
// here.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/format/format.h"

namespace tyxo::fmt {

// Thrown by the scanner and parser; caught by Compile.
struct ParseFailure {
  int code;
  std::size_t offset;   // where the diagnostic points
  std::string message;
  std::size_t reached;  // how far the text had been read
};

inline bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// A run of letters, lower-cased; runs longer than any keyword match none.
struct Word {
  char text[8] = {};
  std::uint8_t len = 0;
  bool Is(std::string_view k) const { return len == k.size() && std::memcmp(text, k.data(), len) == 0; }
};

class Scanner {
 public:
  explicit Scanner(std::string_view text) : t_(text) {}

  std::size_t Pos() const { return pos_; }
  void SetPos(std::size_t p) { pos_ = p; }
  bool AtEnd() const { return pos_ >= t_.size(); }
  bool At(char c) const { return pos_ < t_.size() && t_[pos_] == c; }
  char CharAt(std::size_t p) const { return p < t_.size() ? t_[p] : '\0'; }
  char Current() const { return CharAt(pos_); }
  std::string_view Text() const { return t_; }

  // Skips blanks, tabs, line ends and /* comments */.
  void Skip() {
    for (;;) {
      while (pos_ < t_.size() && IsBlank(t_[pos_])) ++pos_;
      if (pos_ + 1 < t_.size() && t_[pos_] == '/' && t_[pos_ + 1] == '*') {
        std::size_t end = t_.find("*/", pos_ + 2);
        if (end == std::string_view::npos) Fail(kSyntaxError, pos_, "comment without its closing */");
        pos_ = end + 2;
        continue;
      }
      return;
    }
  }

  Word WordAt(std::size_t p) const {
    Word w;
    std::size_t n = 0;
    for (; p < t_.size() && IsLetter(t_[p]); ++p, ++n)
      if (n < sizeof w.text) w.text[n] = LowerAscii(t_[p]);
    w.len = n < sizeof w.text ? static_cast<std::uint8_t>(n) : 0xFF;
    return w;
  }
  std::size_t WordEnd(std::size_t p) const {
    while (p < t_.size() && IsLetter(t_[p])) ++p;
    return p;
  }
  // After blanks: the word k, consumed.
  bool EatWord(std::string_view k) {
    Skip();
    if (!WordAt(pos_).Is(k)) return false;
    pos_ = WordEnd(pos_);
    return true;
  }
  // After blanks: the character c, consumed; else a syntax error "c expected".
  void Expect(char c) {
    Skip();
    if (!At(c)) FailExpected(c);
    ++pos_;
  }
  // Digits at the position (at least one), saturating at limit.
  int ReadCount(int limit, const char* what) {
    if (!IsDigit(Current())) Fail(kSyntaxError, pos_, what);
    long long v = 0;
    for (; IsDigit(Current()); ++pos_) {
      v = v * 10 + (t_[pos_] - '0');
      if (v > limit) v = limit;
    }
    return static_cast<int>(v);
  }
  // The text of a literal that runs from the opening character at the position to the next
  // `close`, which is consumed.
  std::string_view ReadLiteral(char close, const char* unterminated) {
    std::size_t end = t_.find(close, pos_ + 1);
    if (end == std::string_view::npos) Fail(kSyntaxError, pos_, unterminated);
    std::string_view text = t_.substr(pos_ + 1, end - pos_ - 1);
    pos_ = end + 1;
    return text;
  }

  [[noreturn, gnu::noinline, gnu::cold]] void Fail(int code, std::size_t at, const char* message) const {
    throw ParseFailure{code, at, message, at > pos_ ? at : pos_};
  }
  // The message followed by the text from `at` to the position.
  [[noreturn, gnu::noinline, gnu::cold]] void FailQuoting(int code, std::size_t at, const char* message) const {
    std::string m(message);
    m.append(t_.substr(at, pos_ > at ? pos_ - at : 0));
    throw ParseFailure{code, at, std::move(m), pos_ > at ? pos_ : at};
  }
  [[noreturn, gnu::noinline, gnu::cold]] void FailExpected(char c) const {
    throw ParseFailure{kSyntaxError, pos_, std::string(1, c) + " expected", pos_};
  }

 private:
  std::string_view t_;
  std::size_t pos_ = 0;
};

}  // namespace tyxo::fmt
