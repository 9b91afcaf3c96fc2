#pragma once
// Temporary files of a full rebuild: a folder beside the inverted file ("B.ix-rebuild"), made
// afresh by each rebuild and removed when it ends. A rebuild that was killed leaves it behind;
// the next one removes it before it starts (a rebuild runs only while it holds the file's write
// lock, so a folder found then belongs to no running rebuild).
#include <cstdint>
#include <string>
#include <string_view>

namespace tyxo::ix {

class SpillFolder {
 public:
  // Removes what a killed rebuild left and makes the folder; throws IndexError on failure.
  explicit SpillFolder(const std::string& ixHostPath);
  ~SpillFolder();
  SpillFolder(const SpillFolder&) = delete;
  SpillFolder& operator=(const SpillFolder&) = delete;

  static std::string PathFor(const std::string& ixHostPath) { return ixHostPath + "-rebuild"; }
  // Creates (or truncates) a file of the folder for reading and writing; the descriptor.
  int Create(const std::string& name) const;

 private:
  std::string path_;
};

// Appends to a descriptor through a buffer.
class SpillWriter {
 public:
  explicit SpillWriter(int fd, std::size_t buffer = 1 << 16) : fd_(fd) { buf_.reserve(buffer); }
  void Append(std::string_view bytes);
  void Varint(std::uint64_t v);
  void Flush();
  std::uint64_t Offset() const { return written_ + buf_.size(); }

 private:
  int fd_;
  std::string buf_;
  std::uint64_t written_ = 0;
};

// Reads a range of a descriptor through a buffer (pread: many readers may share the descriptor).
class SpillReader {
 public:
  SpillReader(int fd, std::uint64_t from, std::uint64_t to, std::size_t buffer = 1 << 14)
      : fd_(fd), pos_(from), end_(to), size_(buffer) {}
  bool AtEnd() const { return at_ == buf_.size() && pos_ >= end_; }
  std::uint64_t Offset() const { return pos_ - (buf_.size() - at_); }
  bool Varint(std::uint64_t& v);
  // The next n bytes; false when the range ends first.
  bool Read(std::size_t n, std::string& out);

 private:
  bool Fill();
  int fd_;
  std::uint64_t pos_, end_;
  std::size_t size_;
  std::string buf_;
  std::size_t at_ = 0;
};

// Writes the whole buffer at the end of the descriptor's file; throws IndexError on failure.
void AppendAll(int fd, std::string_view bytes);
// The whole contents of a descriptor's file.
std::string ReadAll(int fd);

}  // namespace tyxo::ix
