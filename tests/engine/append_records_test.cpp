// Records added as one batch: consecutive MFNs, nothing handed out for a batch that is refused,
// the whole versions kept when the disk fills part-way, and a batch killed at each step.
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>

#include "engine/check.h"
#include "engine/write_steps.h"
#include "engine_fixture.h"
#include "process_kit.h"

using namespace enginetest;

namespace {

// Every test gets a new, empty database in its own temporary folder, so the first record added
// takes MFN 1.
struct AppendRecords : EngineFixture {
  int db = 0;
  void SetUp() override {
    // The base goes first: it makes the application that CreateDb opens its space on.
    EngineFixture::SetUp();
    db = CreateDb();
  }
  // Record i holds "text i" in 245, so a record read back tells its place in the batch; pad sets
  // its size.
  static std::vector<tyxo::Record> Batch(int n, const std::string& text, std::size_t pad = 40) {
    std::vector<tyxo::Record> out(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
      out[static_cast<std::size_t>(i)].fields = {{245, text + " " + std::to_string(i)}, {520, std::string(pad, 'p')}};
    return out;
  }
  tyxo::CheckReport Check(bool repair = false) { return tyxo::CheckDatabase(Base(), repair); }
};

TEST_F(AppendRecords, ABatchTakesConsecutiveMfnsAfterTheRecordsThereAndReadsBack) {
  // Both rounds use one database, so MFNs are counted from before: the first round has before = 1,
  // the batch at 2 to 301 and "after" at 302; the second starts at 303.
  for (int option : {0, 1}) {
    SCOPED_TRACE("option " + std::to_string(option));
    ASSERT_EQ(TyxoSetAppOption(app, option), 0);
    const int before = Add(db, {{245, "alone"}});
    auto batch = Batch(300, "batch");
    batch[7].deleted = true;
    ASSERT_EQ(TyxoAppendRecords(db, batch), before + 1) << TyxoLastMessage(db);
    ASSERT_EQ(TyxoSetAppOption(app, 0), 0);
    EXPECT_EQ(NextMfn(db), before + 301);
    EXPECT_EQ(batch[299].mfn, before + 300);
    // Reading through a second space keeps the checks from resting on what db holds in memory.
    const int other = OpenDb();
    ASSERT_EQ(TyxoReadRecord(other, 0, before + 1), 0);
    EXPECT_EQ(Field(other, 245), "batch 0");
    EXPECT_EQ(TyxoReadRecord(other, 0, before + 8), tyxo::kDeleted);
    ASSERT_EQ(TyxoReadRecord(other, 0, before + 300), 0);
    EXPECT_EQ(AllFields(other), (Fields{{245, "batch 299"}, {520, std::string(40, 'p')}}));
    // A record written later after the batch follows it; an update of a batch record chains to it.
    EXPECT_EQ(Add(other, {{245, "after"}}), before + 301);
    ASSERT_EQ(TyxoReadRecord(other, 0, before + 2), 0);
    TyxoReplaceField(other, 0, 245, 1, "changed");
    ASSERT_EQ(TyxoWriteRecordUnlock(other, 0), 0);
    TyxoDeleteSpace(other);
    const auto report = Check();
    // The message is built only when the expectation fails, so errors[0] is not touched while the
    // list is empty.
    EXPECT_TRUE(report.Ok()) << report.errors[0];
    EXPECT_EQ(report.neverWritten, 0);
  }
}

TEST_F(AppendRecords, ARefusedBatchHandsOutNothing) {
  Add(db, {{245, "one"}});
  auto batch = Batch(5, "bad");
  // One bad record, the fourth, refuses the whole batch, though the three before it are valid; the
  // next MFN stays 2.
  batch[3].fields.push_back({0, "tag zero"});
  EXPECT_EQ(TyxoAppendRecords(db, batch), tyxo::kBadArgument);
  auto empty = std::vector<tyxo::Record>{};
  EXPECT_EQ(TyxoAppendRecords(db, empty), tyxo::kBadArgument);
  EXPECT_EQ(NextMfn(db), 2);
  EXPECT_TRUE(Check().Ok());
}

TEST_F(AppendRecords, ADiskThatFillsPartWayKeepsTheWholeVersionsAndTakesBackTheRest) {
  Add(db, {{245, "one"}});
  // The file size limit holds for a whole process, so it is set in a child and the parent can
  // still work on the database. Exit codes: 2 no limit set, 3 wrong result, 4 an MFN left on a
  // record not kept, 5 an unlikely count.
  const pid_t child = Fork([this] {
    // By default SIGXFSZ ends the process; ignored, the write past the limit fails with an error
    // that the engine can report.
    signal(SIGXFSZ, SIG_IGN);
    const int s = OpenDb();
    // With over 400 bytes a record, 10000 more bytes hold fewer than 25 records, hence the bounds
    // of 5 and 30 below.
    const rlim_t limit = static_cast<rlim_t>(std::filesystem::file_size(Base() + ".mst") + 10000);
    rlimit r{limit, limit};
    if (setrlimit(RLIMIT_FSIZE, &r) != 0) return 2;
    auto batch = Batch(100, "part", 400);
    const int rc = TyxoAppendRecords(s, batch);
    if (rc != tyxo::kIoError) return 3;
    int kept = 0;
    while (kept < 100 && batch[static_cast<std::size_t>(kept)].mfn == kept + 2) ++kept;
    for (int i = kept; i < 100; ++i)
      if (batch[static_cast<std::size_t>(i)].mfn != 0) return 4;
    return kept > 5 && kept < 30 ? 0 : 5;
  });
  ASSERT_EQ(Wait(child), 0);
  // MFN 1 is "one" and the kept records follow from 2: with 20 kept, the last is MFN 21, holding
  // "part 19", and the next MFN is 22.
  const int kept = NextMfn(db) - 2;
  ASSERT_GT(kept, 5);
  ASSERT_EQ(TyxoReadRecord(db, 0, kept + 1), 0);
  EXPECT_EQ(Field(db, 245), "part " + std::to_string(kept - 1));
  const auto report = Check();
  EXPECT_TRUE(report.Ok()) << report.errors[0];
  EXPECT_EQ(report.neverWritten, 0) << "no MFN stays handed out without its record";
}

// The hook is told just the step reached, so the step to die at is a global, set in the child
// after the fork.
tyxo::WriteStep killStep;
void KillAt(tyxo::WriteStep step) {
  // SIGKILL cannot be caught, so no destructor or exit handler gets to tidy the files.
  if (step == killStep) raise(SIGKILL);
}

TEST_F(AppendRecords, ABatchKilledAtEachStepLeavesADatabaseTheCheckPasses) {
  using tyxo::WriteStep;
  int expected = Add(db, {{245, "first"}}) + 1;
  for (WriteStep step : {WriteStep::kMfnHandedOut, WriteStep::kVersionAppended, WriteStep::kMasterFlushed,
                         WriteStep::kEntryWritten, WriteStep::kDone}) {
    SCOPED_TRACE(static_cast<int>(step));
    const pid_t child = Fork([&] {
      killStep = step;
      tyxo::SetWriteStepHook(KillAt);
      const int s = OpenDb();
      auto batch = Batch(50, "killed");
      TyxoAppendRecords(s, batch);
      // Reached only if the step was not reported; the parent then sees 0 instead of -SIGKILL and
      // fails.
      return 0;
    });
    ASSERT_EQ(Wait(child), -SIGKILL);
    const auto report = Check();
    EXPECT_TRUE(report.Ok()) << report.errors[0];
    // Versions that reached the file come back with a repair; before them, the MFNs stay
    // handed out and read as empty deleted records (those of the first round).
    const auto repaired = Check(true);
    EXPECT_TRUE(repaired.Ok()) << repaired.errors[0];
    const bool versionsIn = step != WriteStep::kMfnHandedOut;
    // The count covers the whole database: the 50 of the first round stay, and a later round that
    // lost its versions would raise it.
    EXPECT_EQ(repaired.neverWritten, 50);
    EXPECT_EQ(NextMfn(db), expected + 50);
    EXPECT_EQ(TyxoReadRecord(db, 0, expected + 49), versionsIn ? 0 : tyxo::kDeleted);
    // Adding through db shows that the parent's space still works after the child's death, and
    // moves expected past the new record.
    expected = Add(db, {{245, "between"}}) + 1;
  }
}

}  // namespace
