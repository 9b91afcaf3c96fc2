/*
 * Checks a database's master file against its cross-reference file and, on request, rebuilds the
 * cross-reference. ScanMaster reads the master file from front to back and records each intact
 * version by offset and by MFN; Repair and Verify both work from that Scan instead of trusting the
 * entries. Repair keeps the entries the scan confirms, derives the others from the versions found
 * and corrects the master header where needed. CheckDatabase then scans again, so that Verify
 * judges the files as they are after the repair.
 */
#include "engine/check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <unordered_map>

#include "engine/file_format.h"
#include "engine/master_file.h"

namespace tyxo {
namespace {

using layout::kHeaderSize;

// Reads a file through a window of bytes, never past its end.
class FileReader {
 public:
  // Borrows the descriptor and leaves closing it to the caller. The size is taken once, here; if
  // fstat fails it is 0 and reads of one byte or more give nullptr.
  explicit FileReader(int fd) : fd_(fd) {
    struct stat st {};
    size_ = fstat(fd, &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
  }
  std::uint64_t Size() const { return size_; }
  // n bytes at offset, or nullptr when they are not all in the file.
  const std::uint8_t* At(std::uint64_t offset, std::size_t n) {
    // The offset is tested first so that the subtraction cannot wrap, and n is compared with the
    // remainder because offset + n could overflow.
    if (offset > size_ || n > size_ - offset) return nullptr;
    // Refills when the request is not wholly inside the window, starting at the requested offset
    // and asking for at least 1 MiB, which keeps a forward scan down to few reads. A refill
    // overwrites the buffer, so a pointer from an earlier call must not be used after the next
    // one.
    if (offset < start_ || offset + n > start_ + buf_.size()) {
      buf_.resize(std::max<std::size_t>(n, 1 << 20));
      const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(buf_.size(), size_ - offset));
      std::size_t got = 0;
      while (got < want) {
        const ssize_t r = pread(fd_, buf_.data() + got, want - got, static_cast<off_t>(offset + got));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        got += static_cast<std::size_t>(r);
      }
      // Cut to what was really read; otherwise a later call could take unread bytes for file
      // contents.
      buf_.resize(got);
      start_ = offset;
      if (got < n) return nullptr;
    }
    return buf_.data() + (offset - start_);
  }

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
};

struct Scan {
  bool headerOk = false;
  layout::MstHeader header;
  std::map<std::uint64_t, Version> versions;  // by offset
  std::unordered_map<std::uint32_t, std::vector<std::uint64_t>> byMfn;  // offsets, ascending
  std::vector<std::pair<std::uint64_t, std::uint64_t>> damaged;      // [from, to)
  std::uint32_t maxMfn = 0;
};

// Reads every version of B.mst in order. A damaged stretch is skipped to the next offset (a
// offset that holds an intact version.
Scan ScanMaster(int fd) {
  Scan s;
  FileReader in(fd);
  if (const auto* h = in.At(0, kHeaderSize)) s.headerOk = layout::DecodeMstHeader(h, kHeaderSize, s.header);
  std::uint64_t off = kHeaderSize;
  std::uint64_t badFrom = 0;
  bool inBad = false;
  while (off < in.Size()) {
    layout::VersionHeader vh;
    bool ok = false;
    // Two steps, because the length of a version is known only after its fixed part has been read.
    // The version counts as intact when the full decode succeeds too. The second At may replace
    // the window, so p is not used after it.
    if (const auto* p = in.At(off, layout::kVersionFixed)) {
      if (layout::PeekVersion(p, layout::kVersionFixed, vh) == layout::VersionCheck::kOk) {
        if (const auto* whole = in.At(off, vh.length))
          ok = layout::DecodeVersion(whole, vh.length, vh, nullptr) == layout::VersionCheck::kOk;
      }
    }
    if (!ok) {
      if (!inBad) {
        inBad = true;
        badFrom = off;
      }
      // With no valid length to jump by, the search moves one byte at a time. If decoding fails at
      // 1000 and next succeeds at 1040, a single damaged stretch [1000, 1040) is recorded.
      ++off;
      continue;
    }
    if (inBad) {
      s.damaged.emplace_back(badFrom, off);
      inBad = false;
    }
    s.versions[off] = Version{vh.mfn, vh.length, vh.deleted};
    // Offsets only grow during the scan, so each list is ascending and its back() is the version
    // written furthest into the file.
    s.byMfn[vh.mfn].push_back(off);
    s.maxMfn = std::max(s.maxMfn, vh.mfn);
    off += vh.length;
  }
  // Damage that runs to the end of the file has no intact version after it to close the stretch.
  if (inBad) s.damaged.emplace_back(badFrom, in.Size());
  return s;
}

std::string At(std::uint64_t offset) { return "offset " + std::to_string(offset); }

// Repeats after short writes and interruptions until all n bytes are out; false means that part of
// the data may already be written.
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

// Entries of B.xrf as read, for MFNs 1..count (zero past the end of the file).
std::vector<layout::XrfEntry> ReadEntries(int fd, std::uint64_t count, std::uint64_t& beyond) {
  FileReader in(fd);
  std::vector<layout::XrfEntry> out(count);
  // The entry of MFN m lies at kHeaderSize + (m - 1) * kEntrySize, hence out[0] for MFN 1.
  for (std::uint64_t i = 0; i < count; ++i)
    if (const auto* p = in.At(kHeaderSize + i * layout::kEntrySize, layout::kEntrySize)) out[i] = layout::DecodeEntry(p);
  // Non-zero entries past the next MFN.
  beyond = 0;
  for (std::uint64_t off = kHeaderSize + count * layout::kEntrySize; off + layout::kEntrySize <= in.Size();
       off += layout::kEntrySize) {
    const auto* p = in.At(off, layout::kEntrySize);
    if (p && layout::DecodeEntry(p).offset != 0) ++beyond;
  }
  return out;
}

// The MFN must match as well: an entry that points at an intact version of another record is as
// wrong as one that points into damage. Offset 0 is no key of the map, since the scan starts
// behind the header.
bool IsVersionOf(const Scan& s, std::uint64_t offset, std::uint32_t mfn) {
  const auto it = s.versions.find(offset);
  return it != s.versions.end() && it->second.mfn == mfn;
}

std::uint32_t LengthAt(const Scan& s, std::uint64_t offset) {
  const auto it = s.versions.find(offset);
  return it == s.versions.end() ? 0 : it->second.length;
}

// Writes a complete new cross-reference file and, if it changed, the master header. Returns 0, or
// -1 with the reason in report.errors. The caller keeps ownership of mst, which must be open for
// writing.
int Repair(const FilePaths& paths, int mst, const Scan& scan, CheckReport& report) {
  layout::MstHeader header = scan.header;
  bool headerChanged = false;
  if (!scan.headerOk) {
    header = layout::MstHeader{};
    // Keep the id of an intact cross-reference file, so that the pair still matches.
    const int x = open(paths.xrf.c_str(), O_RDONLY | O_CLOEXEC);
    layout::XrfHeader xh;
    std::uint8_t b[kHeaderSize];
    if (x >= 0 && pread(x, b, sizeof b, 0) == static_cast<ssize_t>(sizeof b) && layout::DecodeXrfHeader(b, sizeof b, xh)) {
      header.id = xh.id;
    } else {
      header.id = layout::NewDatabaseId();
    }
    if (x >= 0) close(x);
    headerChanged = true;
  }
  // The next MFN is raised but not lowered: with 5 in the header and a version of MFN 7 in the
  // file it becomes 8. Afterwards it is at least 1, so the nextMfn - 1 used below cannot wrap.
  if (header.nextMfn <= scan.maxMfn) {
    header.nextMfn = scan.maxMfn + 1;
    headerChanged = true;
  }
  // The entries to keep, from an intact cross-reference file of the same database.
  std::vector<layout::XrfEntry> kept;
  const int x = open(paths.xrf.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (x < 0) {
    report.errors.push_back("cannot write " + paths.xrf + ": " + std::strerror(errno));
    return -1;
  }
  {
    std::uint8_t b[kHeaderSize];
    layout::XrfHeader xh;
    // With a damaged header or a foreign id, kept stays empty and all entries are derived from the
    // scan.
    if (pread(x, b, sizeof b, 0) == static_cast<ssize_t>(sizeof b) && layout::DecodeXrfHeader(b, sizeof b, xh) &&
        xh.id == header.id) {
      std::uint64_t beyond = 0;
      kept = ReadEntries(x, header.nextMfn - 1, beyond);
    }
  }
  std::vector<layout::XrfEntry> entries(header.nextMfn - 1);
  for (std::uint32_t mfn = 1; mfn < header.nextMfn; ++mfn) {
    auto& e = entries[mfn - 1];
    const auto found = scan.byMfn.find(mfn);
    if (mfn <= kept.size()) {
      const auto& k = kept[mfn - 1];
      // A confirmed entry wins even when a later version of the record exists, so a write that was
      // never referenced is not brought into force by the repair.
      if (k.offset != 0 && IsVersionOf(scan, k.offset, mfn) && k.length == LengthAt(scan, k.offset)) {
        e.offset = k.offset;
        e.length = k.length;
        // A previous version that is no longer intact is dropped from the chain; the current one
        // stays usable.
        e.previous = IsVersionOf(scan, k.previous, mfn) ? k.previous : 0;
        continue;
      }
      if (k.offset == 0 && found == scan.byMfn.end()) continue;
    }
    // No intact version is left, so the entry stays zero and Verify counts the MFN as never
    // written.
    if (found == scan.byMfn.end()) continue;
    const auto& offsets = found->second;
    // Rebuilt from file order: intact versions at 500, 900 and 1300 give offset 1300 and previous
    // 900.
    e.offset = offsets.back();
    e.length = LengthAt(scan, e.offset);
    e.previous = offsets.size() > 1 ? offsets[offsets.size() - 2] : 0;
  }
  std::vector<std::uint8_t> bytes(kHeaderSize + entries.size() * layout::kEntrySize);
  const auto h = layout::EncodeXrfHeader(layout::XrfHeader{header.id});
  std::memcpy(bytes.data(), h.data(), h.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto b = layout::EncodeEntry(entries[i]);
    std::memcpy(bytes.data() + kHeaderSize + i * layout::kEntrySize, b.data(), b.size());
  }
  // Truncating first removes old entries past the end of the new table, which Verify would
  // otherwise report as lying past the next MFN.
  bool ok = ftruncate(x, kHeaderSize) == 0 && PwriteAll(x, bytes.data(), bytes.size(), 0) && fdatasync(x) == 0;
  close(x);
  // The master header follows once the cross-reference file is written and synced; if that failed,
  // the header is left untouched.
  if (ok && headerChanged) {
    const auto hb = layout::EncodeMstHeader(header);
    ok = PwriteAll(mst, hb.data(), hb.size(), 0) && fdatasync(mst) == 0;
  }
  if (!ok) {
    report.errors.push_back("the repair could not write the files");
    return -1;
  }
  report.repaired = true;
  return 0;
}

// Compares without changing either file. Contradictions go to errors, leftovers of interrupted
// writes to notes. A damaged header, or a cross-reference file that is missing or of another
// database, ends the check early, because the entries could not be judged.
void Verify(const FilePaths& paths, const Scan& scan, CheckReport& report) {
  if (!scan.headerOk) {
    report.errors.push_back(paths.mst + " has a damaged header at offset 0");
    return;
  }
  const std::uint32_t next = scan.header.nextMfn;
  report.nextMfn = static_cast<int>(next);
  report.versions = static_cast<long long>(scan.versions.size());

  const int x = open(paths.xrf.c_str(), O_RDONLY | O_CLOEXEC);
  if (x < 0) {
    report.errors.push_back("the cross-reference file " + paths.xrf + " is missing; 'tyxo check --repair' rebuilds it");
    return;
  }
  std::uint8_t b[kHeaderSize];
  layout::XrfHeader xh;
  const bool xrfOk = pread(x, b, sizeof b, 0) == static_cast<ssize_t>(sizeof b) && layout::DecodeXrfHeader(b, sizeof b, xh);
  if (!xrfOk || xh.id != scan.header.id) {
    close(x);
    report.errors.push_back(paths.xrf + (xrfOk ? " belongs to another database" : " has a damaged header") +
                            "; 'tyxo check --repair' rebuilds it");
    return;
  }
  std::uint64_t beyond = 0;
  const auto entries = ReadEntries(x, next - 1, beyond);
  close(x);
  if (beyond > 0)
    report.errors.push_back(std::to_string(beyond) + " cross-reference entries lie past the next MFN " + std::to_string(next));

  std::map<std::uint64_t, bool> referenced;
  for (std::uint32_t mfn = 1; mfn < next; ++mfn) {
    const auto& e = entries[mfn - 1];
    const auto found = scan.byMfn.find(mfn);
    if (e.offset == 0) {
      ++report.neverWritten;
      if (found != scan.byMfn.end())
        report.notes.push_back("MFN " + std::to_string(mfn) + ": a version at " + At(found->second.back()) +
                               " was written but never referenced (an interrupted write)");
      continue;
    }
    // A record with such an entry is counted neither as active nor as deleted.
    if (!IsVersionOf(scan, e.offset, mfn) || e.length != LengthAt(scan, e.offset)) {
      report.errors.push_back("MFN " + std::to_string(mfn) + ": its entry points at " + At(e.offset) +
                              ", which holds no intact version of it");
      continue;
    }
    referenced[e.offset] = true;
    if (e.previous != 0 && !IsVersionOf(scan, e.previous, mfn))
      report.errors.push_back("MFN " + std::to_string(mfn) + ": its previous version at " + At(e.previous) + " is damaged");
    // The lookup cannot fail: IsVersionOf has just found this offset. The same version is in
    // byMfn, so found is valid below.
    if (scan.versions.at(e.offset).deleted) {
      ++report.deleted;
    } else {
      ++report.active;
    }
    if (found->second.back() > e.offset)
      report.notes.push_back("MFN " + std::to_string(mfn) + ": a later version at " + At(found->second.back()) +
                             " was written but never referenced (an interrupted write)");
  }
  if (scan.maxMfn >= next)
    report.errors.push_back("a version of MFN " + std::to_string(scan.maxMfn) + " lies past the next MFN " +
                            std::to_string(next));
  // A damaged stretch by itself gives a note; an entry that points into one has already given an
  // error above.
  for (const auto& [from, to] : scan.damaged)
    report.notes.push_back(std::to_string(to - from) + " bytes at " + At(from) +
                           " hold no intact version and are not referenced (an interrupted write)");
}

}  // namespace

CheckReport CheckDatabase(std::string_view path, bool repair) {
  CheckReport report;
  FilePaths paths;
  if (!ResolveDatabase(path, paths)) {
    report.errors.push_back("the drive of " + std::string(path) + " is not mapped");
    return report;
  }
  const int mst = open(paths.mst.c_str(), (repair ? O_RDWR : O_RDONLY) | O_CLOEXEC);
  struct stat st {};
  if (mst < 0 || fstat(mst, &st) != 0 || !S_ISREG(st.st_mode)) {
    report.repairable = false;
    report.errors.push_back("the master file " + paths.mst + " cannot be opened" +
                            (mst < 0 ? std::string(": ") + std::strerror(errno) : std::string()));
    if (mst >= 0) close(mst);
    return report;
  }
  Scan scan = ScanMaster(mst);
  if (repair) {
    // A failed repair returns with its own error and without Verify's findings.
    if (Repair(paths, mst, scan, report) != 0) {
      close(mst);
      return report;
    }
    // The first scan still holds the old header; without a new one Verify would report faults that
    // Repair has just removed.
    scan = ScanMaster(mst);
  }
  close(mst);
  Verify(paths, scan, report);
  return report;
}

}  // namespace tyxo
