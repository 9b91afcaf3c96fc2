/*
 * Takes, releases and reports byte-range locks through fcntl's open-file-description commands. A
 * LockSet opens its descriptor on the first lock request and keeps it until destruction; one mutex
 * guards the descriptor and held_, the record of single MFN locks that answers ownership without a
 * system call. Record locks fail at once on a conflict, while database bytes are retried until a
 * deadline. ProbeLocked and ListLocks take nothing: they ask the kernel what would block a write
 * lock, and ListLocks matches the answer against /proc text to find processes.
 */
#include "engine/record_locks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "engine/status.h"

namespace tyxo {
namespace {

bool SetLock(int fd, short type, off_t start, off_t length) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = start;
  fl.l_len = length;
  // The open-file-description commands require l_pid to be 0; the kernel rejects the call
  // otherwise.
  fl.l_pid = 0;
  while (fcntl(fd, F_OFD_SETLK, &fl) != 0) {
    // A signal only restarts the call; on other failures errno is left for the caller to tell a
    // conflict from an I/O error.
    if (errno != EINTR) return false;
  }
  return true;
}

}  // namespace

LockSet::LockSet(std::string xrfHostPath) : path_(std::move(xrfHostPath)) {}

LockSet::~LockSet() {
  if (fd_ >= 0) close(fd_);  // releases every lock of the description
}

int LockSet::OpenLocked() {
  // A failed open leaves fd_ at -1, so the next lock request tries again.
  if (fd_ < 0) fd_ = open(path_.c_str(), O_RDWR | O_CLOEXEC);
  return fd_;
}

int LockSet::TryLock(int mfn) {
  std::lock_guard lock(mutex_);
  const int fd = OpenLocked();
  if (fd < 0) return kIoError;
  if (!SetLock(fd, F_WRLCK, kLockBase + mfn, 1)) {
    // A conflict may be reported with either errno value.
    return errno == EAGAIN || errno == EACCES ? kLocked : kIoError;
  }
  held_.insert(mfn);
  return kOk;
}

int LockSet::LockRun(int first, int count) {
  std::lock_guard lock(mutex_);
  const int fd = OpenLocked();
  if (fd < 0) return kIoError;
  // One fcntl call takes the whole range or nothing: first 5 and count 3 lock the bytes of MFNs 5,
  // 6 and 7. held_ stays unchanged, so Holds does not report them.
  if (!SetLock(fd, F_WRLCK, kLockBase + first, count)) return errno == EAGAIN || errno == EACCES ? kLocked : kIoError;
  return kOk;
}

void LockSet::UnlockRun(int first, int count) {
  std::lock_guard lock(mutex_);
  if (fd_ >= 0) SetLock(fd_, F_UNLCK, kLockBase + first, count);
}

bool LockSet::Holds(int mfn) const {
  std::lock_guard lock(mutex_);
  return held_.count(mfn) != 0;
}

void LockSet::Unlock(int mfn) {
  std::lock_guard lock(mutex_);
  // An MFN absent from held_ makes no system call, so unlocking twice is harmless.
  if (fd_ < 0 || held_.erase(mfn) == 0) return;
  SetLock(fd_, F_UNLCK, kLockBase + mfn, 1);
}

void LockSet::UnlockAll() {
  std::lock_guard lock(mutex_);
  if (fd_ < 0) return;
  // Length 0 reaches to the end of the offset range. Starting at kLockBase + 1 frees the record
  // bytes but keeps the database bytes, which lie at kLockBase and below.
  SetLock(fd_, F_UNLCK, kLockBase + 1, 0);
  held_.clear();
}

std::vector<int> LockSet::Held() const {
  std::lock_guard lock(mutex_);
  return {held_.begin(), held_.end()};
}

int LockSet::LockDatabaseByte(off_t byte, bool shared, int waitMillis) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(waitMillis);
  auto pause = std::chrono::microseconds(20);
  for (;;) {
    {
      // The mutex is dropped before each sleep, so other threads can use this LockSet during the
      // wait.
      std::lock_guard lock(mutex_);
      const int fd = OpenLocked();
      if (fd < 0) return kIoError;
      if (SetLock(fd, shared ? F_RDLCK : F_WRLCK, byte, 1)) return kOk;
      if (errno != EAGAIN && errno != EACCES) return kIoError;
    }
    // Checked after an attempt, so a wait of 0 still tries once.
    if (Clock::now() >= deadline) return kBusy;
    std::this_thread::sleep_for(pause);
    // The pause doubles from 20 microseconds up to 2560, the first step past 2 milliseconds.
    if (pause < std::chrono::milliseconds(2)) pause *= 2;
  }
}

void LockSet::UnlockDatabaseByte(off_t byte) {
  std::lock_guard lock(mutex_);
  if (fd_ >= 0) SetLock(fd_, F_UNLCK, byte, 1);
}

bool ProbeLocked(int fd, off_t start, off_t length) {
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = start;
  fl.l_len = length;
  // The kernel overwrites fl with a conflicting lock, or sets only l_type to F_UNLCK. A failed
  // call also reads as unlocked.
  if (fcntl(fd, F_OFD_GETLK, &fl) != 0) return false;
  return fl.l_type != F_UNLCK;
}

namespace {

struct ProcLock {
  long long first = 0, last = 0;
  int pid = 0;
};

// A lock line of /proc/locks or of a descriptor's fdinfo ("1: OFDLCK ADVISORY WRITE pid
// maj:min:inode start end"): true when it is a write lock on that inode.
bool ParseLockLine(const std::string& line, unsigned long long inode, ProcLock& out) {
  std::istringstream words(line);
  std::string id, kind, mode, type, pid, dev, start, end;
  words >> id >> kind;
  if (kind == "->") words >> kind;  // a waiter
  words >> mode >> type >> pid >> dev >> start >> end;
  if (kind != "OFDLCK" || type != "WRITE") return false;
  unsigned major = 0, minor = 0;
  unsigned long long ino = 0;
  if (std::sscanf(dev.c_str(), "%x:%x:%llu", &major, &minor, &ino) != 3 || ino != inode) return false;
  out.first = std::strtoll(start.c_str(), nullptr, 10);
  // An open-ended lock gets the largest value as its end, so range tests need no special case.
  out.last = end == "EOF" ? INT64_MAX : std::strtoll(end.c_str(), nullptr, 10);
  const long holder = std::strtol(pid.c_str(), nullptr, 10);
  out.pid = holder > 0 ? static_cast<int>(holder) : 0;
  return true;
}

// Holders of the locks on one file. /proc/locks names them on most systems; where it shows -1
// for open-file-description locks, the fdinfo of every process's descriptors says which process
// has the lock's description open.
std::vector<ProcLock> ProcLockHolders(int fd) {
  std::vector<ProcLock> holders;
  struct stat st {};
  if (fstat(fd, &st) != 0) return holders;
  const auto inode = static_cast<unsigned long long>(st.st_ino);
  bool unknown = false;
  {
    std::ifstream in("/proc/locks");
    std::string line;
    ProcLock l;
    while (std::getline(in, line))
      if (ParseLockLine(line, inode, l)) {
        holders.push_back(l);
        unknown = unknown || l.pid == 0;
      }
  }
  if (!unknown) return holders;
  // One unknown pid discards the whole list, which is then rebuilt from fdinfo.
  holders.clear();
  std::error_code ec;
  for (const auto& proc : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string name = proc.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code ec2;
    for (const auto& info : std::filesystem::directory_iterator(proc.path() / "fdinfo", ec2)) {
      std::ifstream in(info.path());
      std::string line;
      ProcLock l;
      while (std::getline(in, line)) {
        if (line.compare(0, 5, "lock:") != 0 || !ParseLockLine(line.substr(5), inode, l)) continue;
        // The directory name gives the process, whatever pid the lock line shows.
        l.pid = std::atoi(name.c_str());
        holders.push_back(l);
      }
    }
  }
  return holders;
}

}  // namespace

std::vector<LockHolder> ListLocks(int fd) {
  std::vector<LockHolder> out;
  const auto holders = ProcLockHolders(fd);
  off_t start = kLockBase;
  for (;;) {
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = 0;
    if (fcntl(fd, F_OFD_GETLK, &fl) != 0 || fl.l_type == F_UNLCK) break;
    // Length 0 means the lock has no end; it is listed by its first byte alone and ends the
    // search.
    const off_t end = fl.l_len == 0 ? kLockBase + 0x7fffffff : fl.l_start + fl.l_len;
    // A lock may begin before start; max skips the bytes below it.
    for (off_t b = std::max(fl.l_start, start); b < end && b - kLockBase <= 0x7fffffff; ++b) {
      LockHolder h;
      h.mfn = static_cast<int>(b - kLockBase);
      for (const auto& l : holders)
        if (l.first <= b && b <= l.last && h.pid == 0) h.pid = l.pid;
      out.push_back(h);
      if (fl.l_len == 0) break;
    }
    if (fl.l_len == 0) break;
    start = end;
  }
  return out;
}

}  // namespace tyxo
