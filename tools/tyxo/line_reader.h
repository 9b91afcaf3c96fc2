#pragma once
// Reads a file line by line through a buffer of a fixed size, so that a file of any size takes
// the same memory. Lines are given without their LF; a last line without LF counts.
#include <cstdio>
#include <string>
#include <string_view>

namespace tyxocli {

class LineReader {
 public:
  LineReader() = default;
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  bool Open(const std::string& path);
  // The next line, valid until the next call; false at the end of the file or on a read error.
  bool Next(std::string_view& line);
  bool Failed() const { return failed_; }

 private:
  bool Fill();

  std::FILE* file_ = nullptr;
  std::string buf_;
  std::size_t pos_ = 0;  // the start of the unread part of buf_
  bool eof_ = false;
  bool failed_ = false;
};

}  // namespace tyxocli
