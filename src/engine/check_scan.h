#pragma once
// What a check reads of a record store: every version of B.mst in file order, the headers, and
// the entries of B.xrf. Reads are plain preads; headers are read again after a torn read, since
// other processes may rewrite them meanwhile.
#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/file_format.h"

namespace tyxo::checking {

// Reads a file through a window of bytes, never past the size it had when the reader was made.
class FileReader {
 public:
  explicit FileReader(int fd);
  std::uint64_t Size() const { return size_; }
  // n bytes at offset, or nullptr when they are not all in the file.
  const std::uint8_t* At(std::uint64_t offset, std::size_t n);

 private:
  int fd_;
  std::uint64_t size_ = 0;
  std::uint64_t start_ = 0;
  std::vector<std::uint8_t> buf_;
};

struct Version {
  std::uint32_t mfn = 0;
  std::uint32_t length = 0;
  bool deleted = false;
  std::uint64_t previous = 0;  // as the version itself says
};

struct Scan {
  bool headerOk = false;
  layout::MstHeader header;
  std::uint64_t size = 0;                                               // bytes scanned
  std::map<std::uint64_t, Version> versions;                            // by offset
  std::unordered_map<std::uint32_t, std::vector<std::uint64_t>> byMfn;  // offsets, ascending
  std::vector<std::pair<std::uint64_t, std::uint64_t>> damaged;         // [from, to)
  std::uint32_t maxMfn = 0;

  bool IsVersionOf(std::uint64_t offset, std::uint32_t mfn) const;
  std::uint32_t LengthAt(std::uint64_t offset) const;
};

// Reads every version of B.mst in order. A damaged stretch is skipped to the next offset that
// holds an intact version.
Scan ScanMaster(int fd);

// The header of B.mst or B.xrf: false when it stays damaged over a few reads.
bool ReadMstHeader(int fd, layout::MstHeader& out);
bool ReadXrfHeader(int fd, layout::XrfHeader& out);

// Entries of B.xrf for MFNs 1..count (zero past the end of the file).
std::vector<layout::XrfEntry> ReadEntries(int fd, std::uint64_t count);
// The MFNs from `from` on whose entries are not zero.
std::vector<std::uint32_t> EntriesFrom(int fd, std::uint64_t from);
// One entry, read again.
layout::XrfEntry ReadOneEntry(int fd, std::uint32_t mfn);
// True when the version at offset is intact, of this length and of this MFN (read afresh).
bool IntactVersionAt(int mstFd, std::uint64_t offset, std::uint32_t length, std::uint32_t mfn);

bool PwriteAll(int fd, const void* data, std::size_t n, std::uint64_t offset);

}  // namespace tyxo::checking
