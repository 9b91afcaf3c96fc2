#include "engine/record_store.h"

#include <atomic>
#include <cerrno>
#include <cstring>

#include "engine/application.h"
#include "engine/field_ops.h"
#include "engine/master_file.h"
#include "engine/record_locks.h"
#include "engine/tyxo.h"
#include "engine/write_steps.h"

namespace tyxo {
namespace {

std::atomic<WriteStepHook> writeStepHook{nullptr};

void Step(WriteStep step) {
  // The hook is loaded once into a local, so clearing it from another thread cannot turn it null
  // between the test and the call.
  if (auto hook = writeStepHook.load(std::memory_order_relaxed)) hook(step);
}

bool Bind(Space& space, Space::Binding& b) {
  b = space.Bound();
  if (b.master) return true;
  space.message = space.MasterPath().empty() ? "no master file is open"
                                             : "the master file " + space.MasterPath() + " is not open";
  return false;
}

// The checks WriteRecord makes before an MFN is handed out.
int CheckStorable(Space& space, const Record& r) {
  for (const auto& f : r.fields) {
    if (!ValidTag(f.tag) || !ValidContent(f.data)) {
      space.message = "the record holds a field with tag " + std::to_string(f.tag) + " that cannot be stored";
      return kBadArgument;
    }
  }
  if (layout::VersionLength(r) > layout::kMaxVersionLength) {
    space.message = "the record is too large to store";
    return kBadArgument;
  }
  return kOk;
}

// Under the database's exclusive lock: the next MFN, raised by one and, when lock is set, with
// the record lock of that MFN taken by this space.
int HandOut(Space& space, const Space::Binding& b, bool lock, int& mfn) {
  int rc = b.locks->LockDatabaseByte(kLockBase);
  if (rc != kOk) {
    space.message = rc == kBusy ? "the database stayed busy (MFN hand-out)" : "cannot lock " + b.master->Paths().xrf;
    return rc;
  }
  layout::MstHeader h;
  rc = b.master->ReadMstHeader(h, space.message);
  if (rc == kOk && h.nextMfn > layout::kMaxMfn) {
    space.message = "the database holds the largest MFN there is";
    rc = kBadArgument;
  }
  if (rc == kOk && lock) {
    rc = b.locks->TryLock(static_cast<int>(h.nextMfn));
    if (rc == kLocked) rc = kBusy;
  }
  if (rc == kOk) {
    rc = b.master->CoverEntries(h.nextMfn + 1, AppOption() == 0, space.message);
    if (rc != kOk && lock) b.locks->Unlock(static_cast<int>(h.nextMfn));
  }
  if (rc == kOk) {
    mfn = static_cast<int>(h.nextMfn);
    h.nextMfn += 1;
    rc = b.master->WriteHeader(h);
    if (rc != kOk) {
      space.message = "cannot write the header of " + b.master->Paths().mst;
      if (lock) b.locks->Unlock(mfn);
    }
  }
  b.locks->UnlockDatabaseByte(kLockBase);
  return rc;
}

// Raises the next MFN to at least `next`.
int RaiseNextMfn(Space& space, const Space::Binding& b, std::uint32_t next) {
  int rc = b.locks->LockDatabaseByte(kLockBase);
  if (rc != kOk) return rc;
  layout::MstHeader h;
  rc = b.master->ReadMstHeader(h, space.message);
  if (rc == kOk && h.nextMfn < next) {
    rc = b.master->CoverEntries(next, AppOption() == 0, space.message);
    h.nextMfn = next;
    if (rc == kOk) rc = b.master->WriteHeader(h);
  }
  b.locks->UnlockDatabaseByte(kLockBase);
  return rc;
}

}  // namespace

void SetWriteStepHook(WriteStepHook hook) { writeStepHook = hook; }

int ReadRecord(Space& space, int slot, int mfn, bool lock) {
  Space::Binding b;
  if (!Bind(space, b)) return kCannotOpen;
  bool lockedHere = false;
  bool lockedElsewhere = false;
  // MFN 0 is kept out because its byte would be kLockBase, the exclusive lock of the database.
  if (lock && mfn >= 1) {
    const bool heldBefore = b.locks->Holds(mfn);
    const int rc = b.locks->TryLock(mfn);
    if (rc == kIoError) {
      space.message = "cannot lock records of " + b.master->Paths().xrf;
      return rc;
    }
    lockedElsewhere = rc == kLocked;
    // TryLock also succeeds on an MFN this space already holds. Only a lock new to this call is
    // given back when the read fails.
    lockedHere = rc == kOk && !heldBefore;
  }
  Record r;
  const int rc = b.master->ReadRecord(mfn, r, space.message);
  if (rc != kOk && rc != kDeleted) {
    if (lockedHere) b.locks->Unlock(mfn);
    return rc;
  }
  space.Slot(slot) = std::move(r);
  // A record locked elsewhere is still loaded into the slot; kLocked then takes precedence over
  // kDeleted.
  if (lock) return lockedElsewhere ? kLocked : rc;
  if (rc == kDeleted) return rc;
  // The probe uses the master file's descriptor, not the LockSet's, so it also sees this space's
  // own lock; Holds rules that out.
  if (ProbeLocked(b.master->XrfFd(), kLockBase + mfn, 1) && !b.locks->Holds(mfn)) return kLocked;
  return kOk;
}

int NewRecord(Space& space, int slot, bool lock) {
  Space::Binding b;
  if (!Bind(space, b)) return kCannotOpen;
  int mfn = 0;
  const int rc = HandOut(space, b, lock, mfn);
  if (rc != kOk) return rc;
  space.Slot(slot) = Record{mfn, false, {}};
  Step(WriteStep::kMfnHandedOut);
  return mfn;
}

namespace {

// A hold of one database lock byte for the length of a scope: the write gate, shared, for one
// write (a repair takes it exclusively); the exclusive lock for a batch.
class ByteHold {
 public:
  ByteHold(LockSet& locks, off_t byte, bool shared) : locks_(locks), byte_(byte) {
    rc_ = locks_.LockDatabaseByte(byte, shared);
  }
  ~ByteHold() {
    if (rc_ == kOk) locks_.UnlockDatabaseByte(byte_);
  }
  int Status() const { return rc_; }

 private:
  LockSet& locks_;
  off_t byte_;
  int rc_;
};

class WriteGate : public ByteHold {
 public:
  explicit WriteGate(LockSet& locks) : ByteHold(locks, kWriteGateByte, true) {}
};

// The MFN of the write, with its record lock, and the next MFN raised past it. Outside the write
// gate: a repair holds the exclusive lock while it waits for the gate.
int PrepareWrite(Space& space, const Space::Binding& b, Record& r, bool& lockForWrite) {
  layout::MstHeader h;
  int rc = b.master->ReadMstHeader(h, space.message);
  if (rc != kOk) return rc;
  int mfn = r.mfn;
  if (mfn == 0) {
    rc = HandOut(space, b, true, mfn);
    if (rc != kOk) return rc;
    r.mfn = mfn;  // a retry after a failure keeps this MFN
    lockForWrite = true;
    Step(WriteStep::kMfnHandedOut);
    return kOk;
  }
  if (!b.locks->Holds(mfn)) {
    rc = b.locks->TryLock(mfn);
    if (rc != kOk) {
      space.message = rc == kLocked ? "MFN " + std::to_string(mfn) + " is locked by another space"
                                    : "cannot lock records of " + b.master->Paths().xrf;
      return rc;
    }
    lockForWrite = true;
  }
  if (static_cast<std::uint32_t>(mfn) >= h.nextMfn) {
    rc = RaiseNextMfn(space, b, static_cast<std::uint32_t>(mfn) + 1);
    if (rc != kOk) return rc;
    Step(WriteStep::kMfnHandedOut);
  }
  return kOk;
}

// The new version and its entry, under the write gate.
int StoreVersion(Space& space, const Space::Binding& b, const Record& r) {
  const WriteGate gate(*b.locks);
  if (gate.Status() != kOk) {
    space.message = gate.Status() == kBusy ? "the database stayed busy (a repair is running)"
                                           : "cannot lock " + b.master->Paths().xrf;
    return gate.Status();
  }
  layout::MstHeader h;
  layout::XrfHeader xh;
  int rc = b.master->ReadHeader(h, space.message, &xh);
  if (rc != kOk) return rc;
  const int mfn = r.mfn;
  const bool durable = AppOption() == 0;
  layout::XrfEntry old;
  bool inFile = true;
  rc = b.master->ReadEntry(mfn, old, &inFile);
  if (rc == kOk && !inFile && xh.CoversHandedOut()) {
    // The entry was lost with the end of a damaged B.xrf: a write would hide the record's content.
    space.message = "MFN " + std::to_string(mfn) + ": its entry is missing from " + b.master->Paths().xrf +
                    ", which is cut short; 'tyxo check --repair' restores it before it can be written";
    return kCorrupt;
  }
  std::uint64_t offset = 0;
  const auto length = static_cast<std::uint32_t>(layout::VersionLength(r));
  if (rc == kOk) {
    rc = b.master->Append(layout::EncodeVersion(r, static_cast<std::uint32_t>(mfn), old.offset), *b.locks, offset);
    if (rc == kOk) Step(WriteStep::kVersionAppended);
  }
  if (rc == kOk) {
    if (durable) {
      rc = b.master->SyncMst();
    } else {
      b.master->MarkDirty();
    }
    if (rc == kOk) Step(WriteStep::kMasterFlushed);
  }
  if (rc == kOk) {
    rc = b.master->WriteEntry(mfn, layout::XrfEntry{offset, length, old.offset});
    if (rc == kOk) Step(WriteStep::kEntryWritten);
  }
  if (rc == kOk && durable) rc = b.master->SyncXrf();
  if (rc != kOk && space.message.empty())
    space.message = "cannot write to " + b.master->Paths().mst + ": " + std::strerror(errno);
  return rc;
}

}  // namespace

int WriteRecord(Space& space, int slot, bool unlockAll) {
  Space::Binding b;
  if (!Bind(space, b)) return kCannotOpen;
  Record& r = space.Slot(slot);
  if (r.mfn < 0 || static_cast<std::uint32_t>(r.mfn) > layout::kMaxMfn) {
    space.message = "MFN " + std::to_string(r.mfn) + " is outside 1.." + std::to_string(layout::kMaxMfn);
    return kBadArgument;
  }
  // Refused before an MFN is handed out for it.
  if (int rc = CheckStorable(space, r); rc != kOk) return rc;
  bool lockForWrite = false;  // a lock taken only for this write
  int rc = PrepareWrite(space, b, r, lockForWrite);
  if (rc == kOk) rc = StoreVersion(space, b, r);
  if (lockForWrite) b.locks->Unlock(r.mfn);
  if (rc != kOk) return rc;
  if (unlockAll) b.locks->UnlockAll();
  Step(WriteStep::kDone);
  return kOk;
}

namespace {

// The entries of records[0 .. count - 1], whose versions lie one after another from `offset`.
std::string BatchEntries(const std::vector<Record>& records, std::size_t count, std::uint64_t offset) {
  std::string entries;
  entries.reserve(count * layout::kEntrySize);
  for (std::size_t i = 0; i < count; ++i) {
    const auto length = static_cast<std::uint32_t>(layout::VersionLength(records[i]));
    const auto e = layout::EncodeEntry(layout::XrfEntry{offset, length, 0});
    entries.append(reinterpret_cast<const char*>(e.data()), e.size());
    offset += length;
  }
  return entries;
}

// Inside the exclusive lock, with MFNs first .. first + n - 1 handed out: the versions in one
// append, the entries in one write. When the append stops part-way, the records whose versions
// reached the file whole are kept and the rest of the hand-out is taken back (no one else hands
// out MFNs while the lock is held); the rest of the versions stays an unreferenced tail.
int StoreBatch(Space& space, const Space::Binding& b, std::vector<Record>& records, layout::MstHeader h) {
  const int first = static_cast<int>(h.nextMfn);
  const bool durable = AppOption() == 0;
  std::string versions;
  for (std::size_t i = 0; i < records.size(); ++i)
    versions += layout::EncodeVersion(records[i], static_cast<std::uint32_t>(first + static_cast<int>(i)), 0);
  std::uint64_t offset = 0;
  std::size_t partial = 0;
  int rc = b.master->Append(versions, *b.locks, offset, &partial);
  std::size_t kept = records.size();
  if (rc != kOk) {
    const int err = errno;
    kept = 0;
    for (std::uint64_t end = 0; kept < records.size(); ++kept) {
      end += layout::VersionLength(records[kept]);
      if (end > partial) break;
    }
    errno = err;
  }
  if (kept > 0) {
    Step(WriteStep::kVersionAppended);
    int stored = durable ? b.master->SyncMst() : kOk;
    if (stored == kOk) {
      if (!durable) b.master->MarkDirty();
      Step(WriteStep::kMasterFlushed);
      const std::string entries = BatchEntries(records, kept, offset);
      stored = b.master->WriteEntries(first, entries);
      if (stored == kOk) Step(WriteStep::kEntryWritten);
      if (stored == kOk && durable) stored = b.master->SyncXrf();
      // A part of the entries may have been written: none of them stays.
      if (stored != kOk) b.master->WriteEntries(first, std::string(entries.size(), '\0'));
    }
    if (stored != kOk) {
      kept = 0;
      rc = stored;
    }
  }
  for (std::size_t i = 0; i < records.size(); ++i) records[i].mfn = i < kept ? first + static_cast<int>(i) : 0;
  if (rc == kOk) return kOk;
  space.message = "cannot write to " + b.master->Paths().mst + ": " + std::strerror(errno);
  layout::MstHeader back = h;
  back.nextMfn += static_cast<std::uint32_t>(kept);
  if (b.master->WriteHeader(back) != kOk || (durable && b.master->SyncMst() != kOk))
    space.message += "; MFN " + std::to_string(back.nextMfn) + " to " +
                     std::to_string(first + static_cast<int>(records.size()) - 1) + " stay handed out and unwritten";
  if (kept > 0) space.message += "; the first " + std::to_string(kept) + " records were written";
  return rc;
}

}  // namespace

int AppendRecords(Space& space, std::vector<Record>& records) {
  Space::Binding b;
  if (!Bind(space, b)) return kCannotOpen;
  if (records.empty()) {
    space.message = "no records to append";
    return kBadArgument;
  }
  for (const Record& r : records)
    if (int rc = CheckStorable(space, r); rc != kOk) return rc;
  const ByteHold hold(*b.locks, kLockBase, false);
  if (hold.Status() != kOk) {
    space.message = hold.Status() == kBusy ? "the database stayed busy (MFN hand-out)"
                                           : "cannot lock " + b.master->Paths().xrf;
    return hold.Status();
  }
  layout::MstHeader h;
  int rc = b.master->ReadMstHeader(h, space.message);
  if (rc != kOk) return rc;
  const auto n = static_cast<std::uint32_t>(records.size());
  if (h.nextMfn > layout::kMaxMfn || layout::kMaxMfn - h.nextMfn < n - 1) {
    space.message = "the database cannot hold " + std::to_string(n) + " more records";
    return kBadArgument;
  }
  const int first = static_cast<int>(h.nextMfn);
  rc = b.locks->LockRun(first, static_cast<int>(n));
  if (rc != kOk) {
    space.message = rc == kLocked ? "a record from MFN " + std::to_string(first) + " on is locked by another space"
                                  : "cannot lock records of " + b.master->Paths().xrf;
    return rc;
  }
  struct RunHold {
    LockSet& locks;
    int first, n;
    ~RunHold() { locks.UnlockRun(first, n); }
  } run{*b.locks, first, static_cast<int>(n)};
  // The entries are in the file before the MFNs are handed out.
  rc = b.master->CoverEntries(h.nextMfn + n, AppOption() == 0, space.message);
  if (rc != kOk) return rc;
  layout::MstHeader raised = h;
  raised.nextMfn += n;
  if (b.master->WriteHeader(raised) != kOk) {
    space.message = "cannot write the header of " + b.master->Paths().mst;
    return kIoError;
  }
  Step(WriteStep::kMfnHandedOut);
  // A repair waits for the gate while holding the exclusive lock, which this batch holds.
  const WriteGate gate(*b.locks);
  if (gate.Status() != kOk) {
    space.message = "cannot lock " + b.master->Paths().xrf;
    b.master->WriteHeader(h);
    return gate.Status();
  }
  rc = StoreBatch(space, b, records, h);
  if (rc != kOk) return rc;
  Step(WriteStep::kDone);
  return first;
}

int ReadControl(Space& space, TyxoControl& control) {
  Space::Binding b;
  if (!Bind(space, b)) return kCannotOpen;
  layout::MstHeader h;
  const int rc = b.master->ReadHeader(h, space.message);
  if (rc != kOk) return rc;
  control = TyxoControl{};
  control.nextMfn = static_cast<int>(h.nextMfn);
  control.recordLocks = ProbeLocked(b.master->XrfFd(), kLockBase + 1, 0) ? 1 : 0;
  control.exclusiveLock =
      ProbeLocked(b.master->XrfFd(), kLockBase, 1) || ProbeLocked(b.master->XrfFd(), kReindexLockByte, 1) ? 1 : 0;
  return kOk;
}

int UnlockRecords(Space& space) {
  const auto b = space.Bound();
  if (b.locks) b.locks->UnlockAll();
  return kOk;
}

int ForceUnlock(Space& space) {
  const auto b = space.Bound();
  if (!b.master) return kOk;
  for (const auto& other : AllSpaces()) {
    const auto ob = other->Bound();
    // Each LockSet can release only what its own descriptor holds, so this goes through the spaces
    // of this process that have the same files open; locks of other processes stay.
    if (ob.master && ob.locks && ob.master->SameFiles(*b.master)) ob.locks->UnlockAll();
  }
  return kOk;
}

}  // namespace tyxo
