#pragma once
// Record locks and the database locks, as open-file-description locks (F_OFD_SETLK) on bytes of
// B.xrf far past its data:
//   kReindexLockByte       held while a full reindex runs (one at a time; writers go on)
//   kWriteGateByte         shared by every record write and by check, exclusive for a repair
//   kAppendLockByte        serialises appends to B.mst
//   kLockBase              the database's exclusive lock (MFN hand-out, the next-MFN update,
//                          the header of B.mst)
//   kLockBase + MFN        the lock of that record
// A lock belongs to the open file description that took it, so each space takes its locks
// through a descriptor of its own (LockSet): locks then conflict between spaces of one process
// and between processes alike, and a process that dies leaves none behind. The descriptor is
// opened with O_CLOEXEC, so programs started by the process inherit none.
#include <sys/types.h>

#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace tyxo {

constexpr off_t kLockBase = off_t{1} << 40;
constexpr off_t kAppendLockByte = kLockBase - 1;
constexpr off_t kWriteGateByte = kLockBase - 2;
constexpr off_t kReindexLockByte = kLockBase - 3;

// How long the engine waits for a momentary conflict on the database locks before -604.
constexpr int kBusyWaitMillis = 5000;

// The locks one space holds on one B.xrf. Thread-safe: another thread may release them
// (TyxoForceUnlock) while the owner works.
class LockSet {
 public:
  explicit LockSet(std::string xrfHostPath);
  ~LockSet();
  LockSet(const LockSet&) = delete;
  LockSet& operator=(const LockSet&) = delete;

  // Record locks. TryLock: 0, kLocked (another holder) or kIoError. Re-locking a held MFN succeeds.
  int TryLock(int mfn);
  bool Holds(int mfn) const;
  void Unlock(int mfn);
  void UnlockAll();
  std::vector<int> Held() const;
  // The record locks of MFNs first .. first + count - 1 in one step, for the length of one batch
  // write (not counted among the held locks): 0, kLocked (another holder) or kIoError.
  int LockRun(int first, int count);
  void UnlockRun(int first, int count);

  // A database lock byte, exclusive or shared, waited for up to `waitMillis`: 0, kBusy or
  // kIoError.
  int LockDatabaseByte(off_t byte, bool shared = false, int waitMillis = kBusyWaitMillis);
  void UnlockDatabaseByte(off_t byte);

 private:
  int OpenLocked();  // the descriptor, opened on first use; -1 on failure (mutex held)

  std::string path_;
  mutable std::mutex mutex_;
  int fd_ = -1;
  std::set<int> held_;
};

// Lock probes from a descriptor that holds no locks: true when any space or process holds a
// write lock on the range. fd may be any descriptor of the B.xrf.
bool ProbeLocked(int fd, off_t start, off_t length);

struct LockHolder {
  int mfn = 0;   // 0: the database's exclusive lock
  int pid = 0;   // the process that holds it, 0 when the system does not say
};
// Every lock held on a B.xrf, in byte order, with the holding process where /proc/locks says.
std::vector<LockHolder> ListLocks(int fd);

}  // namespace tyxo
