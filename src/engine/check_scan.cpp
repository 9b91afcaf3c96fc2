/*
 * Reads the raw material of a check: headers, entries and the versions of a master file.
 * ScanMaster walks the file through a FileReader and builds three views of it, by offset, by MFN
 * and as damaged stretches, which checks and repairs then query. The smaller readers fetch headers
 * and entries, or confirm one version directly from the file when the scan may be out of date.
 */
#include "engine/check_scan.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

namespace tyxo::checking {

using layout::kHeaderSize;

// The size is fixed here, so bytes appended later stay out of view. If fstat fails it is 0, and no
// byte can be read.
FileReader::FileReader(int fd) : fd_(fd) {
  struct stat st {};
  size_ = fstat(fd, &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

// The pointer leads into the window and holds only until a later call that reloads it.
const std::uint8_t* FileReader::At(std::uint64_t offset, std::size_t n) {
  // Subtracting avoids the overflow that offset + n could cause. With size 100, offset 90 and n
  // 20, 20 > 10 gives nullptr.
  if (offset > size_ || n > size_ - offset) return nullptr;
  if (offset < start_ || offset + n > start_ + buf_.size()) {
    // Loads at least 1 MiB from offset on, so a walk forward in small steps seldom reads the file;
    // a longer request gets a window of its own length.
    buf_.resize(std::max<std::size_t>(n, 1 << 20));
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(buf_.size(), size_ - offset));
    std::size_t got = 0;
    while (got < want) {
      const ssize_t r = pread(fd_, buf_.data() + got, want - got, static_cast<off_t>(offset + got));
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) break;
      got += static_cast<std::size_t>(r);
    }
    // Cut to the bytes really read, so that a later call cannot take unread bytes for file
    // content.
    buf_.resize(got);
    start_ = offset;
    if (got < n) return nullptr;
  }
  return buf_.data() + (offset - start_);
}

bool Scan::IsVersionOf(std::uint64_t offset, std::uint32_t mfn) const {
  const auto it = versions.find(offset);
  return it != versions.end() && it->second.mfn == mfn;
}

std::uint32_t Scan::LengthAt(std::uint64_t offset) const {
  const auto it = versions.find(offset);
  return it == versions.end() ? 0 : it->second.length;
}

Scan ScanMaster(int fd) {
  Scan s;
  s.headerOk = ReadMstHeader(fd, s.header);
  FileReader in(fd);
  s.size = in.Size();
  std::uint64_t off = kHeaderSize;
  std::uint64_t badFrom = 0;
  bool inBad = false;
  while (off < in.Size()) {
    layout::VersionHeader vh;
    bool ok = false;
    if (const auto* p = in.At(off, layout::kVersionFixed)) {
      if (layout::PeekVersion(p, layout::kVersionFixed, vh) == layout::VersionCheck::kOk) {
        // PeekVersion has limited the length by now, so a damaged value cannot ask for a huge
        // window.
        if (const auto* whole = in.At(off, vh.length))
          ok = layout::DecodeVersion(whole, vh.length, vh, nullptr) == layout::VersionCheck::kOk;
      }
    }
    if (!ok) {
      if (!inBad) {
        inBad = true;
        badFrom = off;
      }
      // Lengths in a damaged stretch prove nothing, so the search goes on byte by byte. If damage
      // starts at 400 and the next intact version is at 520, the stretch is [400, 520).
      ++off;
      continue;
    }
    if (inBad) {
      s.damaged.emplace_back(badFrom, off);
      inBad = false;
    }
    s.versions[off] = Version{vh.mfn, vh.length, vh.deleted, vh.previous};
    // The walk only moves forward, which keeps these offsets ascending; callers take back() as the
    // newest.
    s.byMfn[vh.mfn].push_back(off);
    s.maxMfn = std::max(s.maxMfn, vh.mfn);
    off += vh.length;
  }
  if (inBad) s.damaged.emplace_back(badFrom, in.Size());
  return s;
}

namespace {

// Makes up to eight attempts, since a header being rewritten can fail its checksum for a moment.
// The first two follow at once, then the pauses double from 400 to 12800 microseconds, about 25 ms
// in all. A failed pread is tried again too.
template <class Decode>
bool ReadSettled(int fd, Decode&& decode) {
  std::uint8_t b[kHeaderSize];
  for (int attempt = 0; attempt < 8; ++attempt) {
    if (attempt > 1) std::this_thread::sleep_for(std::chrono::microseconds(100 << attempt));
    const ssize_t n = pread(fd, b, sizeof b, 0);
    if (n == static_cast<ssize_t>(sizeof b) && decode(b)) return true;
    if (n >= 0 && n < static_cast<ssize_t>(sizeof b)) return false;  // too short to be a header
  }
  return false;
}

}  // namespace

// Use out only after true: decoding can fill it and still refuse the next MFN.
bool ReadMstHeader(int fd, layout::MstHeader& out) {
  return ReadSettled(fd, [&](const std::uint8_t* b) { return layout::DecodeMstHeader(b, kHeaderSize, out); });
}

bool ReadXrfHeader(int fd, layout::XrfHeader& out) {
  return ReadSettled(fd, [&](const std::uint8_t* b) { return layout::DecodeXrfHeader(b, kHeaderSize, out); });
}

std::vector<layout::XrfEntry> ReadEntries(int fd, std::uint64_t count) {
  FileReader in(fd);
  std::vector<layout::XrfEntry> out(count);
  for (std::uint64_t i = 0; i < count; ++i)
    if (const auto* p = in.At(kHeaderSize + i * layout::kEntrySize, layout::kEntrySize)) out[i] = layout::DecodeEntry(p);
  return out;
}

std::vector<std::uint32_t> EntriesFrom(int fd, std::uint64_t from) {
  FileReader in(fd);
  std::vector<std::uint32_t> out;
  // from must be at least 1, or from - 1 wraps. A partial entry at the end is left out.
  for (std::uint64_t off = layout::XrfSizeFor(from - 1); off + layout::kEntrySize <= in.Size(); off += layout::kEntrySize) {
    const auto* p = in.At(off, layout::kEntrySize);
    if (!p) break;
    const auto e = layout::DecodeEntry(p);
    if (e.offset != 0 || e.length != 0 || e.previous != 0)
      out.push_back(static_cast<std::uint32_t>((off - kHeaderSize) / layout::kEntrySize + 1));
  }
  return out;
}

layout::XrfEntry ReadOneEntry(int fd, std::uint32_t mfn) {
  std::uint8_t b[layout::kEntrySize] = {};
  const ssize_t n = pread(fd, b, sizeof b, static_cast<off_t>(layout::XrfSizeFor(mfn - 1)));
  if (n != static_cast<ssize_t>(sizeof b)) return {};
  return layout::DecodeEntry(b);
}

bool IntactVersionAt(int mstFd, std::uint64_t offset, std::uint32_t length, std::uint32_t mfn) {
  // The values come from an entry that may be damaged, so the length is bounded before it sizes
  // the buffer.
  if (offset < kHeaderSize || length < layout::kVersionFixed || length > layout::kMaxVersionLength) return false;
  std::vector<std::uint8_t> b(length);
  std::size_t got = 0;
  while (got < length) {
    const ssize_t r = pread(mstFd, b.data() + got, length - got, static_cast<off_t>(offset + got));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    got += static_cast<std::size_t>(r);
  }
  layout::VersionHeader vh;
  return layout::DecodeVersion(b.data(), length, vh, nullptr) == layout::VersionCheck::kOk && vh.mfn == mfn &&
         vh.length == length;
}

// Goes on after short writes and interruptions. On false, part of the data may already be in the
// file.
bool PwriteAll(int fd, const void* data, std::size_t n, std::uint64_t offset) {
  const auto* p = static_cast<const char*>(data);
  while (n > 0) {
    const ssize_t r = pwrite(fd, p, n, static_cast<off_t>(offset));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    p += r;
    n -= static_cast<std::size_t>(r);
    offset += static_cast<std::uint64_t>(r);
  }
  return true;
}

}  // namespace tyxo::checking
