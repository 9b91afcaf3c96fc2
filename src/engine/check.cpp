/*
 * Checks a master file against its cross-reference file and, on request, repairs the pair first.
 * CheckDatabase opens B.mst, takes its locks through CheckLocks, then gathers three things in a
 * fixed order: the size of B.mst, the entries of B.xrf, and the scan of B.mst. Verify compares
 * them and passes the MFNs one by one to CheckEntry, which counts a record as active, deleted or
 * never written, or reports its damage. Findings collect in one CheckReport, whose error list also
 * decides whether verification still runs after a repair.
 */
#include "engine/check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "engine/check_repair.h"
#include "engine/check_scan.h"
#include "engine/master_file.h"
#include "engine/record_locks.h"
#include "engine/status.h"

namespace tyxo {
namespace {

using checking::Scan;

std::string At(std::uint64_t offset) { return "offset " + std::to_string(offset); }

// What B.xrf said before B.mst was scanned: entries never point at versions appended after
// them, so every version they name is in the scan that follows.
struct Entries {
  bool headerOk = false;
  layout::XrfHeader header;
  std::uint32_t nextMfn = 0;  // of the B.mst header read just before
  std::uint64_t size = 0;     // of B.xrf
  // Holds nextMfn - 1 entries when headerOk is true, with MFN m at index m - 1; empty otherwise.
  std::vector<layout::XrfEntry> entries;
};

void CheckEntry(int mst, int xrf, const Scan& scan, std::uint32_t mfn, layout::XrfEntry e, CheckReport& report) {
  const auto found = scan.byMfn.find(mfn);
  // An entry taken again below may name a version appended after the scan, so an offset the scan
  // does not know for this MFN is read from the file before it is judged.
  auto intact = [&](const layout::XrfEntry& x) {
    return scan.IsVersionOf(x.offset, mfn) ? x.length == scan.LengthAt(x.offset)
                                           : checking::IntactVersionAt(mst, x.offset, x.length, mfn);
  };
  if (e.offset != 0 && !intact(e)) {
    // Read while its MFN was being written: take it again.
    const auto again = checking::ReadOneEntry(xrf, mfn);
    // An unchanged second read means the entry was not in motion, so the first copy stands and is
    // reported as it is.
    if (again.offset != e.offset || again.length != e.length || again.previous != e.previous) e = again;
  }
  const std::string which = "MFN " + std::to_string(mfn);
  if (e.offset == 0) {
    // An entry without an offset must be zero throughout; a leftover length or previous offset
    // means damage, not a record never written.
    if (e.length != 0 || e.previous != 0) {
      report.errors.push_back(which + ": its entry is damaged");
      return;
    }
    ++report.neverWritten;
    if (found != scan.byMfn.end())
      report.notes.push_back(which + ": a version at " + At(found->second.back()) +
                             " was written but never referenced (an interrupted write)");
    return;
  }
  if (!intact(e)) {
    report.errors.push_back(which + ": its entry points at " + At(e.offset) + ", which holds no intact version of it" +
                            (scan.IsVersionOf(e.previous, mfn) ? " (the version before it is intact)" : ""));
    return;
  }
  // A bad previous version is an error of its own, yet the record is still counted below, because
  // its newest version is intact.
  if (e.previous != 0 && !scan.IsVersionOf(e.previous, mfn))
    report.errors.push_back(which + ": its previous version at " + At(e.previous) + " is damaged");
  const auto v = scan.versions.find(e.offset);
  const bool deleted = v != scan.versions.end() ? v->second.deleted : false;
  if (deleted) {
    ++report.deleted;
  } else {
    ++report.active;
  }
  // Offsets in byMfn ascend, so back() is the latest version scanned. With versions at 400 and 900
  // and an entry at 400, the one at 900 is noted.
  if (found != scan.byMfn.end() && found->second.back() > e.offset && v != scan.versions.end())
    report.notes.push_back(which + ": a later version at " + At(found->second.back()) +
                           " was written but never referenced (an interrupted write)");
}

// `sizeBefore`: the size of B.mst before its header was read. Versions from there on were written
// during the check, and say nothing of the database as it was.
void Verify(const FilePaths& paths, int mst, const Scan& scan, const Entries& x, std::uint64_t sizeBefore,
            CheckReport& report) {
  // A header that decodes has a next MFN of at least 1, so 0 here means ReadXrf could not read it.
  // Without that number there is no range of entries to check.
  if (!scan.headerOk || x.nextMfn == 0) {
    report.errors.push_back(paths.mst + " has a damaged header at offset 0");
    return;
  }
  const std::uint32_t next = x.nextMfn;
  report.nextMfn = static_cast<int>(next);
  const int xrf = open(paths.xrf.c_str(), O_RDONLY | O_CLOEXEC);
  if (xrf < 0) {
    report.errors.push_back("the cross-reference file " + paths.xrf + " is missing; 'tyxo check --repair' rebuilds it");
    return;
  }
  // The id is compared only once the header has decoded; a B.xrf with another id describes other
  // offsets, so checking its entries would give only noise.
  if (!x.headerOk || x.header.id != scan.header.id) {
    close(xrf);
    report.errors.push_back(paths.xrf + (x.headerOk ? " belongs to another database" : " has a damaged header") +
                            "; 'tyxo check --repair' rebuilds it");
    return;
  }
  for (const auto& [offset, v] : scan.versions)
    if (offset < sizeBefore) ++report.versions;
  // The size guard keeps the unsigned subtraction from wrapping. Division drops a partial entry at
  // the end: a header and two and a half entries cover 2 MFNs.
  const std::uint64_t covered =
      x.size < layout::kHeaderSize ? 0 : (x.size - layout::kHeaderSize) / layout::kEntrySize;
  if (x.header.CoversHandedOut() && covered < next - 1)
    report.errors.push_back(paths.xrf + " is cut short: it holds the entries of MFN 1 to " + std::to_string(covered) +
                            ", the next MFN is " + std::to_string(next) +
                            "; 'tyxo check --repair' restores the others from the master file");
  for (std::uint32_t mfn = 1; mfn < next; ++mfn) {
    // Entries past the end were read as zero and would be counted as never written. With a next
    // MFN of 11 and 8 covered, MFN 9 and 10 are left to the one error above.
    if (x.header.CoversHandedOut() && mfn > covered) break;
    CheckEntry(mst, xrf, scan, mfn, x.entries[mfn - 1], report);
  }
  // Entries past the next MFN. MFNs are handed out before their entries are written, so the
  // next MFN read after the entries lies past every entry written meanwhile.
  const auto beyond = checking::EntriesFrom(xrf, next);
  layout::MstHeader now;
  const std::uint32_t nextNow = checking::ReadMstHeader(mst, now) ? std::max(now.nextMfn, next) : next;
  // If the next MFN was 11 and is 13 now, entries of 11 and 12 belong to writers at work, while
  // one of MFN 15 is stray.
  const auto stray = std::count_if(beyond.begin(), beyond.end(), [&](std::uint32_t m) { return m >= nextNow; });
  if (stray > 0)
    report.errors.push_back(std::to_string(stray) + " cross-reference entries lie past the next MFN " +
                            std::to_string(nextNow));
  close(xrf);
  // Zero can mean "none found", since DecodeVersion refuses a version with MFN 0.
  std::uint32_t pastNext = 0;
  for (const auto& [offset, v] : scan.versions)
    if (offset < sizeBefore && v.mfn >= next) pastNext = std::max(pastNext, v.mfn);
  if (pastNext != 0)
    report.errors.push_back("a version of MFN " + std::to_string(pastNext) + " lies past the next MFN " +
                            std::to_string(next));
  for (const auto& [from, to] : scan.damaged)
    if (from < sizeBefore)
      report.notes.push_back(std::to_string(to - from) + " bytes at " + At(from) +
                             " hold no intact version and are not referenced (an interrupted write)");
}

// Reads the next MFN before the entries, and returns early with what it has: nextMfn stays 0 when
// the header of B.mst is unreadable, and headerOk stays false when B.xrf cannot be opened. Verify
// turns both into errors.
Entries ReadXrf(const FilePaths& paths, int mst) {
  Entries x;
  layout::MstHeader h;
  if (!checking::ReadMstHeader(mst, h)) return x;
  x.nextMfn = h.nextMfn;
  const int xrf = open(paths.xrf.c_str(), O_RDONLY | O_CLOEXEC);
  if (xrf < 0) return x;
  x.headerOk = checking::ReadXrfHeader(xrf, x.header);
  struct stat st {};
  // Taken after nextMfn was read. The file is extended before an MFN is handed out, so growth in
  // between cannot make it look cut short.
  x.size = fstat(xrf, &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
  if (x.headerOk) x.entries = checking::ReadEntries(xrf, x.nextMfn - 1);
  close(xrf);
  return x;
}

std::uint64_t SizeOf(int fd) {
  struct stat st {};
  return fstat(fd, &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

// The locks of a check (the write gate, shared) or of a repair (the exclusive lock, then the
// write gate exclusively), released when it goes.
class CheckLocks {
 public:
  CheckLocks(const FilePaths& paths, bool repair, CheckReport& report) : locks_(paths.xrf) {
    if (repair) {
      // A repair may be the one to create B.xrf.
      const int fd = open(paths.xrf.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
      if (fd >= 0) close(fd);
    }
    // The second argument asks for a shared lock. A check skips this first lock and starts from
    // kOk, so it goes straight to the gate.
    int rc = repair ? locks_.LockDatabaseByte(kLockBase, false, kCheckLockWaitMillis) : kOk;
    if (rc == kOk) {
      // Recorded before the gate is tried, so that a repair which then fails to get the gate still
      // gives the first lock back in the destructor.
      exclusive_ = repair;
      rc = locks_.LockDatabaseByte(kWriteGateByte, !repair, kCheckLockWaitMillis);
      gate_ = rc == kOk;
    }
    if (rc == kBusy) {
      report.errors.push_back(repair ? "the database stayed busy: a repair needs every writer to pause"
                                     : "the database stayed busy: a repair is running");
      // Busy stops both kinds of run; another locking failure stops only a repair, which must not
      // write without its locks.
      ok_ = false;
    } else if (rc != kOk && repair) {
      report.errors.push_back("cannot lock " + paths.xrf + ": " + std::strerror(errno));
      ok_ = false;
    }
    // A check of files it may not lock (read-only ones) goes on without.
  }
  ~CheckLocks() {
    if (gate_) locks_.UnlockDatabaseByte(kWriteGateByte);
    if (exclusive_) locks_.UnlockDatabaseByte(kLockBase);
  }
  bool Ok() const { return ok_; }

 private:
  LockSet locks_;
  bool ok_ = true;
  bool exclusive_ = false;
  bool gate_ = false;
};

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
  // Opening a directory for reading can succeed, so the file type is tested as well.
  if (mst < 0 || fstat(mst, &st) != 0 || !S_ISREG(st.st_mode)) {
    report.repairable = false;
    report.errors.push_back("the master file " + paths.mst + " cannot be opened" +
                            (mst < 0 ? std::string(": ") + std::strerror(errno) : std::string()));
    if (mst >= 0) close(mst);
    return report;
  }
  {
    CheckLocks locks(paths, repair, report);
    if (locks.Ok()) {
      if (repair) {
        const Scan scan = checking::ScanMaster(mst);
        checking::Repair(paths, mst, scan, report);
      }
      // A failed repair has left errors, and verification is skipped. After a successful one B.mst
      // is scanned anew, since the files have been rewritten.
      if (report.Ok()) {
        // The order matters: the size bounds what counts as present before the check, and entries
        // read ahead of the scan name versions the scan can reach.
        const std::uint64_t sizeBefore = SizeOf(mst);
        const Entries x = ReadXrf(paths, mst);
        const Scan scan = checking::ScanMaster(mst);
        Verify(paths, mst, scan, x, sizeBefore, report);
      }
    }
  }
  close(mst);
  return report;
}

}  // namespace tyxo
