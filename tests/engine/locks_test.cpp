// Record locks and the database lock: between spaces of one process, between processes, and
// what a killed holder leaves behind.
#include <fcntl.h>

#include <chrono>
#include <set>
#include <thread>

#include "engine/check.h"
#include "engine/record_locks.h"
#include "engine_fixture.h"
#include "process_kit.h"

using namespace enginetest;

namespace {

// Sets up a database with MFN 1 and 2 live and MFN 3 deleted, so the next new record is 4. The
// tests open several spaces on it, let one take a lock, and check through another what it may
// read, write or lock. Processes and threads open spaces of their own in the same way, and the
// control record and the count of stored versions show what happened on disk.
struct LocksTest : EngineFixture {
  int db = 0;
  void SetUp() override {
    EngineFixture::SetUp();
    db = CreateDb();
    Add(db, {{245, "one"}});
    Add(db, {{245, "two"}});
    Add(db, {{245, "gone"}}, true);
  }
  TyxoControl Control(int space) {
    TyxoControl c;
    EXPECT_EQ(TyxoReadControl(space, c), 0);
    return c;
  }
  // Counts the record versions stored in the files. An accepted write adds one, so an unchanged
  // count proves that a refused write left nothing behind.
  long long Versions() { return tyxo::CheckDatabase(Base(), false).versions; }
  // Takes the database's exclusive lock from a descriptor of its own, as a full reindex would.
  int HoldExclusiveLock() {
    // An open file description lock belongs to this open call and not to the process. It therefore
    // conflicts with the engine's own descriptors in the same process, and closing the descriptor
    // releases it.
    const int fd = open((Base() + ".xrf").c_str(), O_RDWR | O_CLOEXEC);
    // The structure must start zeroed, since locks of this kind require the process id field to be
    // 0.
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = tyxo::kLockBase;
    fl.l_len = 1;
    // This form does not wait: if the byte is already locked, the call fails at once.
    EXPECT_EQ(fcntl(fd, F_OFD_SETLK, &fl), 0);
    return fd;
  }
};

// What another space sees of a record that someone else has locked.
void ExpectLockedForOthers(int other, int mfn, const std::string& content, long long versionsBefore, LocksTest& t) {
  // The status warns of the lock, but the record is loaded all the same, so the return value alone
  // does not mean that there is no content.
  EXPECT_EQ(TyxoReadRecord(other, 0, mfn), tyxo::kLocked);
  EXPECT_EQ(Field(other, 245), content) << "the content is still read";
  EXPECT_EQ(TyxoReadRecordLocked(other, 0, mfn), tyxo::kLocked);
  EXPECT_EQ(Field(other, 245), content);
  // The edit exists only in this space's memory. Both kinds of write must refuse it, and the later
  // read replaces it with the stored content.
  TyxoReplaceField(other, 0, 245, 1, "changed by the other space");
  EXPECT_EQ(TyxoWriteRecord(other, 0), tyxo::kLocked);
  EXPECT_EQ(TyxoWriteRecordUnlock(other, 0), tyxo::kLocked);
  EXPECT_EQ(t.Versions(), versionsBefore) << "a refused write appends nothing";
  EXPECT_EQ(TyxoReadRecord(other, 0, mfn), tyxo::kLocked);
  EXPECT_EQ(Field(other, 245), content);
}

TEST_F(LocksTest, ARecordLockedByOneSpaceIsReadButNotWrittenByAnother) {
  const int a = OpenDb(), b = OpenDb();
  const long long before = Versions();
  ASSERT_EQ(TyxoReadRecordLocked(a, 0, 1), 0);
  ExpectLockedForOthers(b, 1, "one", before, *this);
  // The holder writes and keeps its lock; the unlocking write releases it.
  TyxoReplaceField(a, 0, 245, 1, "one, edited");
  ASSERT_EQ(TyxoWriteRecord(a, 0), 0);
  // The plain write was accepted, yet the other space still sees the lock.
  EXPECT_EQ(TyxoReadRecord(b, 0, 1), tyxo::kLocked);
  ASSERT_EQ(TyxoWriteRecordUnlock(a, 0), 0);
  EXPECT_EQ(TyxoReadRecordLocked(b, 0, 1), 0);
  EXPECT_EQ(Field(b, 245), "one, edited");
  // The roles are now reversed: the former holder is shut out as soon as the other space has the
  // lock.
  EXPECT_EQ(TyxoReadRecord(a, 0, 1), tyxo::kLocked);
}

TEST_F(LocksTest, ASpaceReLocksItsOwnRecordAndReadsItUnhindered) {
  const int a = OpenDb(), b = OpenDb();
  ASSERT_EQ(TyxoReadRecordLocked(a, 0, 2), 0);
  // Locking a record again in the same space succeeds and does not block on its own lock.
  EXPECT_EQ(TyxoReadRecordLocked(a, 0, 2), 0);
  EXPECT_EQ(TyxoReadRecord(a, 0, 2), 0);
  ASSERT_EQ(TyxoReadRecordLocked(a, 0, 1), 0);  // a second record
  EXPECT_EQ(TyxoReadRecord(b, 0, 1), tyxo::kLocked);
  EXPECT_EQ(TyxoReadRecord(b, 0, 2), tyxo::kLocked);
  // The call names no record: it drops both locks that this space holds.
  ASSERT_EQ(TyxoUnlockRecord(a), 0);
  EXPECT_EQ(TyxoReadRecord(b, 0, 1), 0);
  EXPECT_EQ(TyxoReadRecord(b, 0, 2), 0);
}

TEST_F(LocksTest, DeletedAndNewRecordsAreLockedToo) {
  const int a = OpenDb(), b = OpenDb();
  // The status reports the deletion, but the lock is taken too, as the refusal to the other space
  // below shows.
  EXPECT_EQ(TyxoReadRecordLocked(a, 0, 3), tyxo::kDeleted);
  EXPECT_EQ(Field(a, 245), "gone");
  EXPECT_EQ(TyxoReadRecord(b, 0, 3), tyxo::kDeleted) << "a deleted record reads as deleted";
  EXPECT_EQ(TyxoReadRecordLocked(b, 0, 3), tyxo::kLocked);
  EXPECT_EQ(TyxoWriteRecord(b, 0), tyxo::kLocked);

  const int mfn = TyxoNewRecordLocked(a, 0);
  ASSERT_EQ(mfn, 4);
  // The handed-out record has not been written yet, but its number is already reserved, so others
  // get the locked status.
  EXPECT_EQ(TyxoReadRecordLocked(b, 0, mfn), tyxo::kLocked);
  TyxoAddField(a, 0, 245, "four");
  // Writing record 4 also frees record 3, which was locked earlier and never written.
  ASSERT_EQ(TyxoWriteRecordUnlock(a, 0), 0);
  EXPECT_EQ(TyxoReadRecordLocked(b, 0, mfn), 0);
  EXPECT_EQ(TyxoReadRecordLocked(b, 0, 3), tyxo::kDeleted) << "the unlocking write released every lock";
}

TEST_F(LocksTest, ControlWordSevenTellsOfAnyRecordLock) {
  const int a = OpenDb(), b = OpenDb();
  EXPECT_EQ(Control(b).recordLocks, 0);
  ASSERT_EQ(TyxoReadRecordLocked(a, 0, 2), 0);
  EXPECT_GT(Control(b).recordLocks, 0);
  EXPECT_GT(Control(a).recordLocks, 0) << "the holder's own lock counts";
  // Record locks and the exclusive lock are reported apart; one must not show up as the other.
  EXPECT_EQ(Control(a).exclusiveLock, 0);
  TyxoUnlockRecord(a);
  EXPECT_EQ(Control(b).recordLocks, 0);
  // A locked read that finds no record leaves no lock.
  EXPECT_EQ(TyxoReadRecordLocked(a, 0, 99), tyxo::kNoSuchMfn);
  EXPECT_EQ(TyxoReadRecordLocked(a, 0, 0), tyxo::kNoSuchMfn);
  // Both failed reads must have dropped any lock they tried, or this count would stay above zero.
  EXPECT_EQ(Control(b).recordLocks, 0);
}

TEST_F(LocksTest, ControlWordEightAndTheWaitForTheExclusiveLock) {
  const int a = OpenDb();
  int fd = HoldExclusiveLock();
  EXPECT_GT(Control(a).exclusiveLock, 0);
  EXPECT_EQ(Control(a).recordLocks, 0);
  // A momentary holder: the hand-out waits for it.
  std::thread release([&] {
    // 300 ms is well below the wait of at least 4 seconds measured further down, so the call
    // outlasts this holder.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    close(fd);
  });
  EXPECT_EQ(TyxoNewRecord(a, 0), 4);
  // The thread uses fd by reference, so it must have ended before fd is assigned again.
  release.join();
  EXPECT_EQ(Control(a).exclusiveLock, 0);
  // A holder that stays: busy after the wait, and nothing handed out.
  fd = HoldExclusiveLock();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(TyxoNewRecord(a, 0), tyxo::kBusy);
  // The refusal must come only after a real wait, not at the first conflict.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
  close(fd);
  // MFN 4 was given out by the first call and stays used although it was never written. The busy
  // call took none, so the next is 5.
  EXPECT_EQ(NextMfn(a), 5);
}

TEST_F(LocksTest, ForceUnlockReleasesEveryLockOfTheApplicationOnTheDatabase) {
  const int a = OpenDb(), b = OpenDb(), c = OpenDb();
  const int elsewhere = CreateDb("other");
  Add(elsewhere, {{1, "x"}});
  ASSERT_EQ(TyxoReadRecordLocked(a, 0, 1), 0);
  ASSERT_EQ(TyxoReadRecordLocked(b, 0, 2), 0);
  ASSERT_EQ(TyxoReadRecordLocked(elsewhere, 0, 1), 0);
  // The calling space holds no lock itself; the locks it clears belong to the two other spaces.
  ASSERT_EQ(TyxoForceUnlock(c), 0);
  EXPECT_EQ(Control(c).recordLocks, 0);
  EXPECT_EQ(TyxoReadRecordLocked(c, 0, 1), 0);
  EXPECT_EQ(TyxoReadRecordLocked(c, 0, 2), 0);
  const int probe = OpenDb("other");
  EXPECT_EQ(TyxoReadRecord(probe, 0, 1), tyxo::kLocked) << "another database keeps its locks";
}

TEST_F(LocksTest, ClosingReleasesTheSpacesLocksAndForceUnlockAfterCloseIsHarmless) {
  const int a = OpenDb(), b = OpenDb();
  ASSERT_EQ(TyxoReadRecordLocked(a, 0, 1), 0);
  // An empty name closes the master file, and the lock goes with it, so the other space can lock
  // the record at once.
  ASSERT_EQ(TyxoSetMasterFile(a, ""), 0);
  EXPECT_EQ(TyxoReadRecordLocked(b, 0, 1), 0);
  // With no database open there is nothing to release, and the call still reports success.
  EXPECT_EQ(TyxoForceUnlock(a), 0);
  EXPECT_EQ(TyxoReadRecord(a, 0, 1), tyxo::kCannotOpen);
  ASSERT_EQ(TyxoDeleteSpace(b), 0);
  const int c = OpenDb();
  EXPECT_EQ(TyxoReadRecordLocked(c, 0, 1), 0) << "deleting a space releases its locks";
}

TEST_F(LocksTest, LocksHoldBetweenProcessesAndEndWithAKilledHolder) {
  Pipe ready;
  // The child opens the database by path in an application and space of its own, so the two sides
  // share nothing but the files.
  const std::string base = Base();
  const pid_t child = Fork([&] {
    const int s = TyxoNewSpace(TyxoNewApplication());
    if (TyxoSetMasterFile(s, base) != 0 || TyxoReadRecordLocked(s, 0, 1) != 0) return 1;
    // Sent only once the lock is held. Without this signal the parent could look before the child
    // had locked anything.
    ready.Send("L");
    // Keeps the process, and with it the lock, alive until the parent kills it.
    pause();
    return 0;
  });
  ASSERT_EQ(ready.Receive(), 'L');
  const int a = OpenDb();
  const long long before = Versions();
  ExpectLockedForOthers(a, 1, "one", before, *this);
  EXPECT_GT(Control(a).recordLocks, 0);
  const int fd = open((Base() + ".xrf").c_str(), O_RDONLY | O_CLOEXEC);
  const auto locks = tyxo::ListLocks(fd);
  close(fd);
  // The parent has only read so far, so the child's lock must be the only one listed.
  ASSERT_EQ(locks.size(), 1u);
  EXPECT_EQ(locks[0].mfn, 1);
  EXPECT_EQ(locks[0].pid, child);

  kill(child, SIGKILL);
  // Wait gives the negative signal number for a killed child, which confirms that it did not exit
  // by itself and release the lock in an orderly way.
  EXPECT_EQ(Wait(child), -SIGKILL);
  EXPECT_EQ(Control(a).recordLocks, 0);
  // No force unlock or repair is needed: the system closes the dead process's descriptors, and the
  // lock ends with them.
  EXPECT_EQ(TyxoReadRecordLocked(a, 0, 1), 0);
  TyxoReplaceField(a, 0, 245, 1, "after the holder died");
  EXPECT_EQ(TyxoWriteRecordUnlock(a, 0), 0);
}

TEST_F(LocksTest, TheParentsLockHoldsAgainstAChild) {
  const int a = OpenDb();
  ASSERT_EQ(TyxoReadRecordLocked(a, 0, 2), 0);
  const std::string base = Base();
  // Assertions in the child would not reach the parent's test result, so each step has its own
  // exit code, 10 to 14, and 0 means that all passed.
  const pid_t child = Fork([&] {
    const int s = TyxoNewSpace(TyxoNewApplication());
    if (TyxoSetMasterFile(s, base) != 0) return 10;
    if (TyxoReadRecord(s, 0, 2) != tyxo::kLocked) return 11;
    if (TyxoReadRecordLocked(s, 0, 2) != tyxo::kLocked) return 12;
    if (TyxoWriteRecord(s, 0) != tyxo::kLocked) return 13;
    if (TyxoReadRecordLocked(s, 0, 1) != 0) return 14;  // another record is free
    return 0;
  });
  EXPECT_EQ(Wait(child), 0);
}

// Adds n records "<who> <i>" through a space of its own; returns the MFNs.
std::vector<int> AddMany(const std::string& base, const std::string& who, int n) {
  std::vector<int> mfns;
  const int s = TyxoNewSpace(TyxoNewApplication());
  // A failed open returns an empty list, which the callers notice by its size.
  if (TyxoSetMasterFile(s, base) != 0) return mfns;
  for (int i = 0; i < n; ++i) {
    // Half the records with a hand-out first, half by writing a reset record.
    if (i % 2 == 0) {
      // MFNs start at 1, so zero or a negative status means that no number was handed out.
      if (TyxoNewRecordLocked(s, 0) <= 0) break;
    } else {
      TyxoResetRecord(s, 0);
    }
    TyxoAddField(s, 0, 245, who + " " + std::to_string(i));
    if (TyxoWriteRecordUnlock(s, 0) != 0) break;
    // Read after the write, because a reset record has no number of its own before that.
    mfns.push_back(TyxoGetRecordMfn(s, 0));
  }
  TyxoDeleteSpace(s);
  return mfns;
}

void ExpectEveryRecordOnce(int space, int first, const std::vector<std::string>& writers, int each) {
  std::set<std::string> seen;
  const int next = EngineFixture::NextMfn(space);
  // With 3 records before and two writers of 400 each, the next MFN must be 804. A higher value
  // would mean unused numbers, a lower one lost records.
  ASSERT_EQ(next, first + static_cast<int>(writers.size()) * each);
  for (int mfn = first; mfn < next; ++mfn) {
    ASSERT_EQ(TyxoReadRecord(space, 0, mfn), 0) << "MFN " << mfn << ": " << TyxoLastMessage(space);
    // insert reports false for a text already seen, which would mean that one record was stored
    // under two numbers.
    EXPECT_TRUE(seen.insert(Field(space, 245)).second) << Field(space, 245);
  }
  for (const auto& w : writers)
    for (int i = 0; i < each; ++i) EXPECT_EQ(seen.count(w + " " + std::to_string(i)), 1u) << w << " " << i;
}

TEST_F(LocksTest, TwoThreadsAddingAtOnceGetDistinctMfnsAndLoseNone) {
  constexpr int kEach = 400;
  std::vector<int> first, second;
  const std::string base = Base();
  // Each thread fills its own vector, and these are read only after both joins, so they need no
  // lock.
  std::thread t1([&] { first = AddMany(base, "ui", kEach); });
  std::thread t2([&] { second = AddMany(base, "worker", kEach); });
  t1.join();
  t2.join();
  ASSERT_EQ(first.size(), static_cast<std::size_t>(kEach));
  ASSERT_EQ(second.size(), static_cast<std::size_t>(kEach));
  std::set<int> all(first.begin(), first.end());
  all.insert(second.begin(), second.end());
  // The set drops duplicates, so 800 entries mean that no number was given to both threads.
  EXPECT_EQ(all.size(), 2u * kEach);
  ExpectEveryRecordOnce(OpenDb(), 4, {"ui", "worker"}, kEach);
  EXPECT_TRUE(tyxo::CheckDatabase(Base(), false).Ok());
}

TEST_F(LocksTest, TwoProcessesAddingAtOnceGetDistinctMfnsAndLoseNone) {
  constexpr int kEach = 400;
  const std::string base = Base();
  // Serves as a starting gate: nothing is sent, and the children wait for the end of file that
  // comes when every write end is closed.
  Pipe go;
  std::vector<pid_t> children;
  for (const char* who : {"first", "second"}) {
    children.push_back(Fork([&, who] {
      // The child inherits a write end too. If it kept it open, its own Receive would never see
      // the end of file.
      go.CloseWriteEnd();
      go.Receive();  // both start together
      // The list of MFNs cannot leave the child, so only success is reported; the parent checks
      // the records themselves afterwards.
      return AddMany(base, who, kEach).size() == kEach ? 0 : 1;
    }));
  }
  go.CloseWriteEnd();  // releases both
  for (pid_t c : children) EXPECT_EQ(Wait(c), 0);
  ExpectEveryRecordOnce(OpenDb(), 4, {"first", "second"}, kEach);
  EXPECT_TRUE(tyxo::CheckDatabase(Base(), false).Ok());
}

}  // namespace
