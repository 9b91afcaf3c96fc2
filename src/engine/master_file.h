#pragma once
// The files of one record store (B.mst and B.xrf, file_format.h), opened once per process and
// shared by every space on them: reads and writes go through pread/pwrite, so several threads
// may use one MasterFile at once. Nothing of the files is cached: every operation reads the
// headers again, so that a byte copy placed over the files is seen by the spaces that have them
// open. Headers are read without a lock while others may rewrite them: a read that does not
// pass the header's checksum is taken again, at last under the lock its writers hold, before the
// header counts as damaged.
#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/file_format.h"
#include "engine/record.h"

namespace tyxo {

class LockSet;

struct FilePaths {
  std::string mst;  // host paths
  std::string xrf;
};

// A database path as given (Windows form or host path) without a final ".mst" in any case.
std::string StripMstExtension(std::string_view path);
// Host paths of an existing database: the companion takes the real base name of the resolved
// master file (FDT21.MST has FDT21.xrf). False when the drive is not mapped.
bool ResolveDatabase(std::string_view base, FilePaths& out);

class MasterFile {
 public:
  ~MasterFile();
  MasterFile(const MasterFile&) = delete;
  MasterFile& operator=(const MasterFile&) = delete;

  // The open files of a database, shared with other spaces that have it open: 0, kCannotOpen
  // (a file missing or not readable) or kCorrupt (a damaged or mismatched header); message says
  // which file and what to do.
  static int Open(const FilePaths& paths, std::shared_ptr<MasterFile>& out, std::string& message);
  // Creates the files, or empties an existing database in place (keeping its id). The steps are
  // ordered so that a process killed part-way leaves files that open.
  static int Create(const FilePaths& paths, std::string& message);

  const FilePaths& Paths() const { return paths_; }
  bool SameFiles(const MasterFile& other) const { return dev_ == other.dev_ && mstIno_ == other.mstIno_; }
  int XrfFd() const { return xrf_; }
  int MstFd() const { return mst_; }

  // Both headers, checked against each other: 0, kCorrupt or kIoError.
  int ReadHeader(layout::MstHeader& header, std::string& message, layout::XrfHeader* xrf = nullptr) const;
  // The header of B.mst alone.
  int ReadMstHeader(layout::MstHeader& header, std::string& message) const;
  // The entry of an MFN (zero past the end of the file, where inFile then says false): 0 or
  // kIoError.
  int ReadEntry(int mfn, layout::XrfEntry& entry, bool* inFile = nullptr) const;
  // The version at an offset (of that length when known, else 0), checked whole and required
  // to belong to mfn: 0, kCorrupt or kIoError.
  int ReadVersion(std::uint64_t offset, std::uint32_t length, int mfn, layout::VersionHeader& header, Record* out,
                  std::string& message) const;
  // The newest version of an MFN. 0, kDeleted (logically deleted or never written: the content
  // is loaded), kNoSuchMfn, kCorrupt or kIoError. A damaged newest version is kCorrupt, never
  // the version before it: message says which and that a repair goes back to the older one.
  // An MFN whose entry a cut-short B.xrf has lost is kCorrupt too, never "never written".
  int ReadRecord(int mfn, Record& out, std::string& message) const;

  int WriteHeader(const layout::MstHeader& header);
  // Under the database's exclusive lock, before the next MFN is raised to `nextMfn`: extends
  // B.xrf over the entries of every MFN below it (in steps, flushed before the header changes
  // when `durable`), and gives a file of an older engine the flag that says so.
  int CoverEntries(std::uint32_t nextMfn, bool durable, std::string& message);
  // Appends a version at the end of B.mst: 0, kBusy or kIoError. On a local file system the
  // append is one write of a descriptor opened for appending, which the kernel keeps whole
  // against other appenders; on a network file system the append lock of `locks` is taken too.
  // When the write stopped part-way, `partial` (when given) tells how many bytes reached the file
  // from `offset` on.
  int Append(const std::string& bytes, LockSet& locks, std::uint64_t& offset, std::size_t* partial = nullptr);
  int WriteEntry(int mfn, const layout::XrfEntry& entry);
  // The encoded entries of MFNs first, first + 1, ... in one write.
  int WriteEntries(int first, const std::string& bytes);
  int SyncMst();
  int SyncXrf();

  // Writes made without their flushes (option 1) are flushed by FlushIfDirty.
  void MarkDirty() { dirty_ = true; }
  int FlushIfDirty();

  // Current size of B.mst and B.xrf, -1 on error.
  std::int64_t MstSize() const;
  std::int64_t XrfSize() const;

  // Flushes every open database that has unflushed writes: 0, or kIoError when a flush failed.
  static int FlushAll();

 private:
  MasterFile() = default;
  // Reads a 64-byte header with `decode`, again after a torn read and at last under a shared
  // hold of the database's exclusive lock. False when it stays undecodable; kIoError in rc.
  template <class Decode>
  bool ReadSettledHeader(int fd, Decode&& decode, int& rc) const;

  FilePaths paths_;
  int mst_ = -1;
  int xrf_ = -1;
  int append_ = -1;        // B.mst opened for appending
  bool networkFs_ = false;  // B.mst lies on a network file system
  std::mutex appendMutex_;  // the append and the position read after it
  pid_t pid_ = 0;  // the process that opened the descriptors (a forked child opens its own)
  dev_t dev_ = 0;
  ino_t mstIno_ = 0;
  ino_t xrfIno_ = 0;
  std::atomic<bool> dirty_{false};
};

}  // namespace tyxo
