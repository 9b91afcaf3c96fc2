/*
 * Reads and writes the two files of a record store: versions are appended to B.mst, and fixed-size
 * entries in B.xrf say where the newest version of an MFN lies. Open shares one MasterFile per
 * master file within a process through a registry of weak pointers. ReadRecord goes from both
 * headers to the entry and then to the version, checking each step and reading again what a
 * concurrent writer may have torn. The writing methods are separate steps without a commit of
 * their own: a caller holding the database's lock covers the entries, appends, writes the entry
 * and flushes.
 */
#include "engine/master_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/record_locks.h"
#include "engine/status.h"
#include "platform/paths.h"

namespace tyxo {
namespace {

using layout::kHeaderSize;

// Guards Registry(), which Open and FlushAll use; what a MasterFile holds is not covered by it.
std::mutex& RegistryMutex() {
  static std::mutex m;
  return m;
}
// Open databases by the identity of their master file.
std::map<std::pair<dev_t, ino_t>, std::weak_ptr<MasterFile>>& Registry() {
  // Weak pointers, so the registry alone keeps no file open. Keyed by device and inode, two paths
  // to one master file find the same MasterFile.
  static std::map<std::pair<dev_t, ino_t>, std::weak_ptr<MasterFile>> r;
  return r;
}

// True with got below n means the file ended there, so callers must look at got as well. False is
// a failed read, with errno left for the message.
bool PreadAll(int fd, void* buf, std::size_t n, std::uint64_t offset, std::size_t& got) {
  got = 0;
  auto* p = static_cast<char*>(buf);
  while (got < n) {
    const ssize_t r = pread(fd, p + got, n - got, static_cast<off_t>(offset + got));
    if (r < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  return true;
}

// Repeats after a short write until all n bytes are out. On false, a leading part may already be
// in the file.
bool PwriteAll(int fd, const void* buf, std::size_t n, std::uint64_t offset) {
  const auto* p = static_cast<const char*>(buf);
  std::size_t done = 0;
  while (done < n) {
    const ssize_t r = pwrite(fd, p + done, n - done, static_cast<off_t>(offset + done));
    if (r < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(r);
  }
  return true;
}

// Falls back to read-only when writing is not permitted, so a protected database can still be
// read. With extra flags such as O_CREAT there is no fallback, as those callers go on to write.
int OpenFile(const std::string& path, int extraFlags = 0) {
  int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | extraFlags, 0644);
  if (fd < 0 && (errno == EACCES || errno == EROFS) && extraFlags == 0)
    fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  return fd;
}

// Asks the open descriptor, not the path, so the answer concerns the very file that is then
// written.
bool IsRegular(int fd) {
  struct stat st {};
  return fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

// Decides whether Append takes the database's append lock. A failed query counts as a local file
// system.
bool OnNetworkFileSystem(int fd) {
  struct statfs fs {};
  if (fstatfs(fd, &fs) != 0) return false;
  // The cast lets values with the top bit set, such as 0xFF534D42, match also where f_type is a
  // signed 32-bit type.
  switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x6969:      // NFS
    case 0x517B:      // SMB
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2
    case 0x65735546:  // FUSE
    case 0x00C36400:  // Ceph
    case 0x5346414F:  // AFS
    case 0x01021997:  // 9P
      return true;
    default:
      return false;
  }
}

// "/a/b.mst" gives "/a", "/b.mst" gives "/" and "b.mst" gives ".".
std::string Folder(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Flushing a file does not make its name durable; that takes a flush of its folder. Done as far as
// possible: a failure is not reported.
void SyncFolder(const std::string& path) {
  const int d = open(Folder(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (d >= 0) {
    fsync(d);
    close(d);
  }
}

// One read without retries, for Create to tell an intact master file from a damaged one;
// ReadMstHeader is the variant for files in use.
bool ReadMstHeaderFromFd(int fd, layout::MstHeader& h) {
  std::uint8_t b[kHeaderSize];
  std::size_t got = 0;
  return PreadAll(fd, b, sizeof b, 0, got) && layout::DecodeMstHeader(b, got, h);
}

// A new master file holding only its header, made whole before it gets its name, so that no
// one ever sees a master file without a header.
int CreateMstFile(const std::string& path, const layout::MstHeader& h, std::string& message) {
  const auto bytes = layout::EncodeMstHeader(h);
  int fd = open(Folder(path).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0644);
  if (fd >= 0) {
    // The content is flushed before the name exists, so a crash after the link cannot leave the
    // name on an empty file.
    if (!PwriteAll(fd, bytes.data(), bytes.size(), 0) || fdatasync(fd) != 0) {
      close(fd);
      message = "cannot write " + path;
      return kIoError;
    }
    // linkat through the /proc link, followed, names an unnamed file without the privilege that
    // linking a bare descriptor needs. It fails with EEXIST instead of replacing a file.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const int rc = linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW);
    // Saved first, because close may change errno.
    const int err = errno;
    close(fd);
    if (rc == 0) return kOk;
    if (err == EEXIST) {
      message = path + " appeared while it was being created";
      return kIoError;
    }
    // Fall through: the file system cannot name a temporary file.
  }
  // O_EXCL keeps the rule of the linkat path: a file that someone else created meanwhile is not
  // overwritten.
  fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    message = "cannot create " + path + ": " + std::strerror(errno);
    return errno == EACCES || errno == EROFS || errno == ENOENT ? kCannotOpen : kIoError;
  }
  const bool ok = PwriteAll(fd, bytes.data(), bytes.size(), 0) && fdatasync(fd) == 0;
  close(fd);
  if (!ok) {
    message = "cannot write " + path;
    return kIoError;
  }
  return kOk;
}

// Makes B.xrf an empty cross-reference file of database `id`: first cut to its header (an old
// header of the same id then still opens, with no entries), then the new header.
int ResetXrf(const std::string& path, const layout::DatabaseId& id, bool& created, std::string& message) {
  // Noted before O_CREAT makes the file, since afterwards a new file and an old one look alike.
  // Create uses it to decide on flushing the folder.
  created = access(path.c_str(), F_OK) != 0;
  const int fd = OpenFile(path, O_CREAT);
  if (fd < 0) {
    message = "cannot create " + path + ": " + std::strerror(errno);
    return kCannotOpen;
  }
  // The flag can be set at once: Create brings the next MFN to 1, and then there is no MFN whose
  // entry could be missing.
  const auto bytes = layout::EncodeXrfHeader(layout::XrfHeader{id, layout::kXrfCoversHandedOut});
  // The type check stands first so that nothing but a regular file is cut or written.
  const bool ok = IsRegular(fd) && ftruncate(fd, kHeaderSize) == 0 &&
                  PwriteAll(fd, bytes.data(), bytes.size(), 0) && fdatasync(fd) == 0;
  close(fd);
  if (!ok) {
    message = "cannot write " + path;
    return kIoError;
  }
  return kOk;
}

}  // namespace

// Removes one extension at most: "FDT21.Mst" gives "FDT21", and "A.mst.mst" gives "A.mst". The
// input case of the rest is kept.
std::string StripMstExtension(std::string_view path) {
  std::string s(path);
  if (s.size() >= 4 && s[s.size() - 4] == '.') {
    std::string ext = s.substr(s.size() - 3);
    for (char& c : ext)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (ext == "MST") s.resize(s.size() - 4);
  }
  return s;
}

// A companion that does not resolve still gets a path beside the master file, so that Create can
// make it and Open can name it in its message.
bool ResolveDatabase(std::string_view base, FilePaths& out) {
  const std::string b = StripMstExtension(base);
  const auto mst = platform::ResolvePath(b + ".mst");
  if (!mst) return false;
  out.mst = *mst;
  // The real base name of the master file (its extension may be in capitals).
  std::string realBase = out.mst;
  if (realBase.size() >= 4 && realBase[realBase.size() - 4] == '.') realBase.resize(realBase.size() - 4);
  const auto xrf = platform::ResolvePath(realBase + ".xrf");
  out.xrf = xrf ? *xrf : realBase + ".xrf";
  return true;
}

// Runs when the last space lets go of the files. Unflushed writes go out while the descriptors are
// still open; the expired registry entry stays until Open replaces it or FlushAll removes it.
MasterFile::~MasterFile() {
  if (dirty_) FlushIfDirty();
  if (mst_ >= 0) close(mst_);
  if (xrf_ >= 0) close(xrf_);
  if (append_ >= 0) close(append_);
}

// `out` is set only after both headers pass, so on any error it is empty. The stat calls supply
// the identity for the lookup and catch a missing file before anything is opened.
int MasterFile::Open(const FilePaths& paths, std::shared_ptr<MasterFile>& out, std::string& message) {
  out.reset();
  struct stat mst {}, xrf {};
  if (stat(paths.mst.c_str(), &mst) != 0 || !S_ISREG(mst.st_mode)) {
    message = "the master file " + paths.mst + " does not exist";
    return kCannotOpen;
  }
  if (stat(paths.xrf.c_str(), &xrf) != 0 || !S_ISREG(xrf.st_mode)) {
    message = "the cross-reference file " + paths.xrf +
              " is missing; 'tyxo check --repair' rebuilds it from the master file";
    return kCannotOpen;
  }
  std::shared_ptr<MasterFile> file;
  {
    // Held over both the lookup and the opening; otherwise two threads could each open the same
    // database and end up with separate append mutexes and dirty flags.
    std::lock_guard lock(RegistryMutex());
    auto& registry = Registry();
    const auto key = std::make_pair(mst.st_dev, mst.st_ino);
    if (auto it = registry.find(key); it != registry.end()) {
      // Null when the last user has gone but the entry is still there; the files are then opened
      // anew.
      file = it->second.lock();
      // Not the descriptors of a parent process, whose file positions and locks a forked child
      // would share; not when B.xrf was replaced.
      if (file && (file->pid_ != getpid() || file->xrfIno_ != xrf.st_ino)) file.reset();
    }
    if (!file) {
      file.reset(new MasterFile());
      file->paths_ = paths;
      file->mst_ = OpenFile(paths.mst);
      file->xrf_ = OpenFile(paths.xrf);
      if (file->mst_ < 0 || file->xrf_ < 0) {
        message = "cannot open " + (file->mst_ < 0 ? paths.mst : paths.xrf) + ": " + std::strerror(errno);
        return kCannotOpen;
      }
      // May fail, as on a read-only file: append_ stays -1, reading works and Append returns
      // kIoError with EBADF.
      file->append_ = open(paths.mst.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
      file->networkFs_ = OnNetworkFileSystem(file->mst_);
      file->pid_ = getpid();
      file->dev_ = mst.st_dev;
      file->mstIno_ = mst.st_ino;
      file->xrfIno_ = xrf.st_ino;
      // Replaces an expired or rejected entry. Spaces that hold the earlier MasterFile keep it
      // through their own shared pointers.
      registry[key] = file;
    }
  }
  layout::MstHeader h;
  // Outside the registry lock, because a header being rewritten can make this wait. It also runs
  // for a shared MasterFile, whose files may have changed since they were opened.
  const int rc = file->ReadHeader(h, message);
  if (rc != kOk) return rc;
  out = std::move(file);
  return kOk;
}

// Three cases: an intact master file is emptied and keeps its id, a damaged one is overwritten
// under a new id, and an absent one is created. In each, B.xrf is reset before B.mst is touched.
int MasterFile::Create(const FilePaths& paths, std::string& message) {
  const int existing = OpenFile(paths.mst);
  layout::MstHeader h;
  bool created = false;
  if (existing >= 0 && IsRegular(existing) && ReadMstHeaderFromFd(existing, h)) {
    // Empty the database in place: no entries, next MFN 1, no versions. Each step leaves files
    // that open.
    int rc = ResetXrf(paths.xrf, h.id, created, message);
    if (rc == kOk) {
      h.nextMfn = 1;
      const auto bytes = layout::EncodeMstHeader(h);
      // The header with next MFN 1 is flushed before the old versions are cut off. A stop in
      // between leaves only versions that no entry refers to.
      if (!PwriteAll(existing, bytes.data(), bytes.size(), 0) || fdatasync(existing) != 0 ||
          ftruncate(existing, kHeaderSize) != 0 || fdatasync(existing) != 0) {
        message = "cannot write " + paths.mst;
        rc = kIoError;
      }
    }
    close(existing);
    if (created) SyncFolder(paths.xrf);
    return rc;
  }
  h.id = layout::NewDatabaseId();
  h.nextMfn = 1;
  // B.xrf comes first, so that the master file gets a valid header only once a companion with the
  // same id is in place.
  int rc = ResetXrf(paths.xrf, h.id, created, message);
  if (rc == kOk) {
    if (existing >= 0) {
      // A damaged file of that name: give it the new header in place.
      const auto bytes = layout::EncodeMstHeader(h);
      if (!IsRegular(existing) || !PwriteAll(existing, bytes.data(), bytes.size(), 0) ||
          ftruncate(existing, kHeaderSize) != 0 || fdatasync(existing) != 0) {
        message = "cannot write " + paths.mst;
        rc = kIoError;
      }
    } else {
      rc = CreateMstFile(paths.mst, h, message);
    }
  }
  if (existing >= 0) close(existing);
  SyncFolder(paths.mst);
  return rc;
}

namespace {

// A shared hold of the database's exclusive lock (kLockBase) through a descriptor of its own,
// taken to read a header that its writers rewrite under that lock.
class SharedHeaderLock {
 public:
  // The wait is limited to kBusyWaitMillis. After that, or on another error, the object exists
  // without a hold and the read goes ahead, its checksum still deciding.
  explicit SharedHeaderLock(const std::string& xrf) : fd_(open(xrf.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (fd_ < 0) return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyWaitMillis);
    // Zeroed because open-file-description locks require l_pid to be 0.
    struct flock fl {};
    fl.l_type = F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kLockBase;
    fl.l_len = 1;
    // An open-file-description lock belongs to this open of B.xrf. A classic record lock would be
    // shared by the process and dropped for all of it when any descriptor of the file is closed.
    while (fcntl(fd_, F_OFD_SETLK, &fl) != 0 && (errno == EAGAIN || errno == EACCES || errno == EINTR) &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  ~SharedHeaderLock() {
    if (fd_ >= 0) close(fd_);  // releases the hold
  }

 private:
  int fd_;
};

}  // namespace

// False has two meanings: rc kIoError is a failed read, rc kOk a header that never decoded. Six
// tries with pauses adding up to 2620 microseconds come before the locked one, so a header at rest
// costs one read and no lock.
template <class Decode>
bool MasterFile::ReadSettledHeader(int fd, Decode&& decode, int& rc) const {
  std::uint8_t b[kHeaderSize];
  // A read that overlaps a rewrite of the header may see part of each; the checksum shows it.
  constexpr int kPausesMicros[] = {0, 0, 20, 100, 500, 2000};
  rc = kOk;
  for (int pause : kPausesMicros) {
    if (pause > 0) std::this_thread::sleep_for(std::chrono::microseconds(pause));
    std::size_t got = 0;
    if (!PreadAll(fd, b, kHeaderSize, 0, got)) {
      rc = kIoError;
      return false;
    }
    if (decode(b, got)) return true;
  }
  // Lives until the return, so that the last read falls under the hold. The lock is on B.xrf for
  // either header.
  SharedHeaderLock hold(paths_.xrf);
  std::size_t got = 0;
  if (!PreadAll(fd, b, kHeaderSize, 0, got)) {
    rc = kIoError;
    return false;
  }
  return decode(b, got);
}

// An intact pair of headers is not enough: entries are offsets into one particular B.mst, so the
// ids must agree. `xrf` is filled only on success.
int MasterFile::ReadHeader(layout::MstHeader& header, std::string& message, layout::XrfHeader* xrf) const {
  if (int rc = ReadMstHeader(header, message); rc != kOk) return rc;
  layout::XrfHeader xh;
  int rc = kOk;
  const bool ok = ReadSettledHeader(
      xrf_, [&](const std::uint8_t* b, std::size_t n) { return layout::DecodeXrfHeader(b, n, xh); }, rc);
  if (rc != kOk) {
    message = "cannot read " + paths_.xrf + ": " + std::strerror(errno);
    return rc;
  }
  if (!ok) {
    message = paths_.xrf + " is not an intact cross-reference file; 'tyxo check --repair' rebuilds it";
    return kCorrupt;
  }
  if (xh.id != header.id) {
    message = paths_.xrf + " belongs to another database than " + paths_.mst +
              "; 'tyxo check --repair' rebuilds it";
    return kCorrupt;
  }
  if (xrf) *xrf = xh;
  return kOk;
}

int MasterFile::ReadMstHeader(layout::MstHeader& header, std::string& message) const {
  int rc = kOk;
  const bool ok = ReadSettledHeader(
      mst_, [&](const std::uint8_t* b, std::size_t n) { return layout::DecodeMstHeader(b, n, header); }, rc);
  if (rc != kOk) {
    message = "cannot read " + paths_.mst + ": " + std::strerror(errno);
    return rc;
  }
  if (!ok) {
    message = paths_.mst + " is not an intact master file (damaged header at offset 0)";
    return kCorrupt;
  }
  return kOk;
}

// Needs mfn of at least 1; the range against the next MFN is the caller's to check.
int MasterFile::ReadEntry(int mfn, layout::XrfEntry& entry, bool* inFile) const {
  std::uint8_t b[layout::kEntrySize];
  std::size_t got = 0;
  // MFN 1 lies directly behind the header, MFN 3 two entries further. Widened before multiplying,
  // so that a high MFN does not overflow 32 bits.
  const std::uint64_t at = kHeaderSize + std::uint64_t(mfn - 1) * layout::kEntrySize;
  if (!PreadAll(xrf_, b, sizeof b, at, got)) return kIoError;
  if (inFile) *inFile = got == sizeof b;
  // An entry cut off by the end of the file is cleared in its missing part; a wholly absent one
  // becomes all zero, which ReadRecord takes as never written.
  if (got < sizeof b) std::memset(b + got, 0, sizeof b - got);
  entry = layout::DecodeEntry(b);
  return kOk;
}

// Peeks at the version's own header to learn its length, reads the rest if needed, and then has
// the whole decoded. Only the result of that full check lets the content count.
int MasterFile::ReadVersion(std::uint64_t offset, std::uint32_t length, int mfn, layout::VersionHeader& header,
                            Record* out, std::string& message) const {
  char where[64];
  std::snprintf(where, sizeof where, "MFN %d: the version at offset %llu", mfn,
                static_cast<unsigned long long>(offset));
  if (offset < kHeaderSize || length > layout::kMaxVersionLength) {
    message = std::string(where) + " lies outside the records of " + paths_.mst;
    return kCorrupt;
  }
  // A first read of the known length, or of a guess that holds most records.
  thread_local std::vector<std::uint8_t> buf;
  // With length 0 and a version of 10000 bytes, the first read takes 4096 and the second the other
  // 5904 from offset + 4096. The buffer is per thread, so concurrent readers do not share it.
  const std::size_t first = length != 0 ? length : 4096;
  if (buf.size() < first) buf.resize(first);
  std::size_t got = 0;
  if (!PreadAll(mst_, buf.data(), first, offset, got)) {
    message = "cannot read " + paths_.mst + ": " + std::strerror(errno);
    return kIoError;
  }
  layout::VersionCheck check = layout::PeekVersion(buf.data(), got, header);
  if (check == layout::VersionCheck::kOk && length != 0 && header.length != length) check = layout::VersionCheck::kBadLength;
  // Reads on only if the first read came back full. A short one has met the end of the file, and
  // the decoder then judges the truncated bytes.
  if (check == layout::VersionCheck::kOk && header.length > got && got == first) {
    buf.resize(header.length);
    std::size_t more = 0;
    if (!PreadAll(mst_, buf.data() + got, header.length - got, offset + got, more)) {
      message = "cannot read " + paths_.mst + ": " + std::strerror(errno);
      return kIoError;
    }
    got += more;
  }
  if (check == layout::VersionCheck::kOk) check = layout::DecodeVersion(buf.data(), got, header, out);
  if (buf.size() > (1u << 20)) std::vector<std::uint8_t>().swap(buf);  // keep no large buffer
  // An intact version can still be the wrong one when an entry points to another record's data.
  if (check == layout::VersionCheck::kOk && header.mfn != static_cast<std::uint32_t>(mfn)) {
    message = std::string(where) + " belongs to MFN " + std::to_string(header.mfn);
    return kCorrupt;
  }
  if (check != layout::VersionCheck::kOk) {
    message = std::string(where) + " is damaged (" + layout::Describe(check) + ") in " + paths_.mst;
    return kCorrupt;
  }
  return kOk;
}

// `out` stays untouched on kNoSuchMfn, kCorrupt and kIoError, since the content is gathered in a
// local record first.
int MasterFile::ReadRecord(int mfn, Record& out, std::string& message) const {
  layout::MstHeader h;
  layout::XrfHeader xh;
  int rc = ReadHeader(h, message, &xh);
  if (rc != kOk) return rc;
  // The test below 1 comes first, so the cast never sees a negative number. With next MFN 5, MFNs
  // 1 to 4 are accepted.
  if (mfn < 1 || static_cast<std::uint32_t>(mfn) >= h.nextMfn) return kNoSuchMfn;
  const std::string which = "MFN " + std::to_string(mfn);
  layout::XrfEntry e;
  Record r;
  // An entry read while its MFN is written may be torn: a damaged version is read again when
  // the entry has changed meanwhile.
  for (int attempt = 0;; ++attempt) {
    bool inFile = false;
    if (ReadEntry(mfn, e, &inFile) != kOk) {
      message = "cannot read " + paths_.xrf + ": " + std::strerror(errno);
      return kIoError;
    }
    // The flag in the B.xrf header promises an entry for every MFN handed out, so a missing one is
    // a loss. Without the flag it reads as zero and counts as never written.
    if (!inFile && xh.CoversHandedOut()) {
      message = which + ": its entry is missing from " + paths_.xrf +
                ", which is cut short; 'tyxo check --repair' restores it from the master file";
      return kCorrupt;
    }
    if (e.offset == 0 && e.length == 0 && e.previous == 0) {
      out = Record{mfn, true, {}};
      return kDeleted;
    }
    layout::VersionHeader vh;
    // Offset 0 with a length or a previous version set is neither a never-written entry nor a
    // usable one.
    if (e.offset == 0) {
      rc = kCorrupt;
      message = which + ": its entry in " + paths_.xrf + " is damaged";
    } else {
      rc = ReadVersion(e.offset, e.length, mfn, vh, &r, message);
    }
    // Only damage is tried again, three attempts in all; success and read errors end the loop.
    if (rc != kCorrupt || attempt == 2) break;
    layout::XrfEntry again;
    // An unchanged entry shows that the damage does not come from reading it mid-write, so another
    // attempt would give the same.
    if (ReadEntry(mfn, again) != kOk || (again.offset == e.offset && again.length == e.length &&
                                         again.previous == e.previous))
      break;
  }
  // The older version is read just to word the message; its content is not handed out. Its length
  // is not in the entry, hence 0.
  if (rc == kCorrupt && e.previous != 0) {
    layout::VersionHeader vh;
    Record older;
    std::string ignored;
    if (ReadVersion(e.previous, 0, mfn, vh, &older, ignored) == kOk)
      message += "; 'tyxo check --repair' takes the record back to the version before it";
  }
  if (rc != kOk) return rc;
  out = std::move(r);
  return out.deleted ? kDeleted : kOk;
}

// Not flushed here: the bytes are durable only after SyncMst.
int MasterFile::WriteHeader(const layout::MstHeader& header) {
  const auto bytes = layout::EncodeMstHeader(header);
  return PwriteAll(mst_, bytes.data(), bytes.size(), 0) ? kOk : kIoError;
}

// `offset` is where the version starts, worked out after the write: 100 bytes that leave the
// position at 1100 began at 1000. The caller stores it in an entry, and until then no reader finds
// the version.
int MasterFile::Append(const std::string& bytes, LockSet& locks, std::uint64_t& offset, std::size_t* partial) {
  if (partial) *partial = 0;
  if (append_ < 0) {
    errno = EBADF;
    return kIoError;
  }
  // The threads share the position of append_. Another append between the write and lseek would
  // move it and give a wrong offset.
  std::lock_guard lock(appendMutex_);
  if (networkFs_) {
    const int rc = locks.LockDatabaseByte(kAppendLockByte);
    if (rc != kOk) return rc;
  }
  int result = kOk;
  ssize_t n;
  // A single write, not PwriteAll: continuing a short one could put the rest behind bytes that
  // another process has appended meanwhile.
  do {
    n = write(append_, bytes.data(), bytes.size());
  } while (n < 0 && errno == EINTR);
  const off_t end = n > 0 ? lseek(append_, 0, SEEK_CUR) : -1;
  if (n != static_cast<ssize_t>(bytes.size()) || end < 0) {
    // A partial version stays as an unreferenced tail, which readers skip.
    if (n > 0 && end >= n && partial) {
      *partial = static_cast<std::size_t>(n);
      offset = static_cast<std::uint64_t>(end - n);
    }
    // A short write sets no errno, and callers build their message from it.
    if (n >= 0) errno = ENOSPC;
    result = kIoError;
  } else {
    offset = static_cast<std::uint64_t>(end) - bytes.size();
    if (offset + bytes.size() > layout::kMaxOffset || offset < kHeaderSize) {
      errno = EFBIG;
      result = kIoError;
    }
  }
  if (networkFs_) locks.UnlockDatabaseByte(kAppendLockByte);
  return result;
}

// Needs nextMfn of at least 1. The file must be long enough before the header may promise it,
// since ReadRecord treats a missing entry as damage once the flag is set.
int MasterFile::CoverEntries(std::uint32_t nextMfn, bool durable, std::string& message) {
  // Entries are added in steps of this many MFNs, so that B.xrf rarely changes size.
  constexpr std::uint64_t kStep = 4096;
  layout::MstHeader mh;
  layout::XrfHeader xh;
  if (int rc = ReadHeader(mh, message, &xh); rc != kOk) return rc;
  const std::int64_t size = XrfSize();
  if (size < 0) {
    message = "cannot read " + paths_.xrf + ": " + std::strerror(errno);
    return kIoError;
  }
  const std::uint64_t need = layout::XrfSizeFor(nextMfn - 1);
  if (static_cast<std::uint64_t>(size) < need) {
    // Rounds up to whole steps: nextMfn 4097 needs 4096 entries and gets 4096, while 4098 needs
    // 4097 and gets 8192. The added bytes are zero and so read as never written.
    const std::uint64_t grown = layout::XrfSizeFor((nextMfn - 1 + kStep - 1) / kStep * kStep);
    // Flushed even when not `durable` if the flag is still to be set; otherwise the flag could
    // reach the disk before the length it vouches for.
    if (ftruncate(xrf_, static_cast<off_t>(grown)) != 0 || ((durable || !xh.CoversHandedOut()) && SyncXrf() != kOk)) {
      message = "cannot extend " + paths_.xrf + ": " + std::strerror(errno);
      return kIoError;
    }
  }
  if (!xh.CoversHandedOut()) {
    xh.flags |= layout::kXrfCoversHandedOut;
    const auto bytes = layout::EncodeXrfHeader(xh);
    if (!PwriteAll(xrf_, bytes.data(), bytes.size(), 0) || SyncXrf() != kOk) {
      message = "cannot write the header of " + paths_.xrf + ": " + std::strerror(errno);
      return kIoError;
    }
  }
  return kOk;
}

// Readers take no lock for entries and may see this write half done; ReadRecord covers that by
// reading again. Flushing is left to SyncXrf.
int MasterFile::WriteEntry(int mfn, const layout::XrfEntry& entry) {
  const auto bytes = layout::EncodeEntry(entry);
  const std::uint64_t at = kHeaderSize + std::uint64_t(mfn - 1) * layout::kEntrySize;
  return PwriteAll(xrf_, bytes.data(), bytes.size(), at) ? kOk : kIoError;
}

// `bytes` must hold whole encoded entries without gaps, as the place of each alone tells its MFN.
int MasterFile::WriteEntries(int first, const std::string& bytes) {
  const std::uint64_t at = kHeaderSize + std::uint64_t(first - 1) * layout::kEntrySize;
  return PwriteAll(xrf_, bytes.data(), bytes.size(), at) ? kOk : kIoError;
}

// fdatasync also writes a changed file size, which appended versions need to be readable after a
// crash.
int MasterFile::SyncMst() { return fdatasync(mst_) == 0 ? kOk : kIoError; }
int MasterFile::SyncXrf() { return fdatasync(xrf_) == 0 ? kOk : kIoError; }

int MasterFile::FlushIfDirty() {
  // Cleared before the flush: a write marked while it runs sets the flag again and is flushed next
  // time. Cleared afterwards, that mark would be lost.
  if (!dirty_.exchange(false)) return kOk;
  const int a = SyncMst();
  // B.xrf is flushed even if B.mst failed; the first failure is the one returned.
  const int b = SyncXrf();
  return a != kOk ? a : b;
}

std::int64_t MasterFile::MstSize() const {
  struct stat st {};
  return fstat(mst_, &st) == 0 ? static_cast<std::int64_t>(st.st_size) : -1;
}

std::int64_t MasterFile::XrfSize() const {
  struct stat st {};
  return fstat(xrf_, &st) == 0 ? static_cast<std::int64_t>(st.st_size) : -1;
}

// Collects strong pointers under the registry lock and flushes after releasing it, so a slow disk
// does not block Open. The pointers keep each file open until its flush is done.
int MasterFile::FlushAll() {
  std::vector<std::shared_ptr<MasterFile>> open;
  {
    std::lock_guard lock(RegistryMutex());
    for (auto it = Registry().begin(); it != Registry().end();) {
      if (auto f = it->second.lock()) {
        open.push_back(std::move(f));
        ++it;
      } else {
        // Drops databases that no space holds any more; erase returns the next position, so the
        // loop does not advance here.
        it = Registry().erase(it);
      }
    }
  }
  int result = kOk;
  // Goes on after a failure, so that one bad file does not keep the others from being flushed.
  for (auto& f : open)
    if (const int rc = f->FlushIfDirty(); rc != kOk && result == kOk) result = rc;
  return result;
}

}  // namespace tyxo
