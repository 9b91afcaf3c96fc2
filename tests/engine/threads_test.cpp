// The UI thread and a worker thread use the engine at once, each through its own spaces, on one
// database.
#include <atomic>
#include <thread>

#include "engine/check.h"
#include "engine_fixture.h"

using namespace enginetest;

namespace {

// Runs two threads against one database, with record locks as the only coordination between them.
// The worker appends 300 records while the UI thread adds one to the counters in the first 20, and
// the totals afterwards show any lost write.
struct ThreadsTest : EngineFixture {};

TEST_F(ThreadsTest, UiAndWorkerWorkAtOnceOnOneDatabase) {
  const int setup = CreateDb();
  for (int i = 1; i <= 20; ++i) Add(setup, {{245, "record " + std::to_string(i)}, {1, "0"}});
  TyxoDeleteSpace(setup);
  const std::string base = Base();
  std::atomic<int> workerAdded{0}, uiWrites{0}, failures{0};

  std::thread worker([&] {
    const int s = TyxoNewSpace(app);
    const int scratch = TyxoNewSpace(app);
    // The threads only count; the expectations are checked after both have been joined.
    if (TyxoSetMasterFile(s, base) != 0) ++failures;
    for (int i = 0; i < 300; ++i) {
      int mfn;
      // A negative result means no record was obtained, so the call is repeated until it succeeds.
      while ((mfn = TyxoNewRecordLocked(s, 0)) < 0) {
      }
      const std::string text = "<245>worker " + std::to_string(i) + "</245><1>0</1>";
      if (TyxoLoadRecordText(s, text) != 0) ++failures;
      TyxoCopyRecord(s, 0, scratch, 0);
      while (TyxoWriteRecordUnlock(s, 0) < 0) {
      }
      ++workerAdded;
      TyxoReadRecord(s, 0, 1 + i % 20);
    }
    TyxoDeleteSpace(s);
    TyxoDeleteSpace(scratch);
  });

  std::thread ui([&] {
    for (int i = 0; i < 300; ++i) {
      const int s = TyxoNewSpace(app);
      if (TyxoSetMasterFile(s, base) != 0) ++failures;
      const int mfn = 1 + i % 20;
      // The lock spans read, increment and write, so two changes to one counter cannot overlap.
      if (TyxoReadRecordLocked(s, 0, mfn) == 0) {
        char buf[32];
        TyxoGetField(s, 1, 1, buf, sizeof buf - 1);
        TyxoReplaceField(s, 0, 1, 1, std::to_string(std::stoi(buf) + 1));
        if (TyxoWriteRecordUnlock(s, 0) == 0) ++uiWrites;
      }
      if (i % 50 == 0) TyxoForceUnlock(s);
      TyxoDeleteSpace(s);
    }
  });
  worker.join();
  ui.join();

  EXPECT_EQ(failures, 0);
  EXPECT_EQ(workerAdded, 300);
  EXPECT_EQ(uiWrites, 300);
  const int r = OpenDb();
  // 20 records from the setup and 300 from the worker make 321 the next number.
  EXPECT_EQ(NextMfn(r), 321);
  int counted = 0;
  for (int mfn = 1; mfn <= 20; ++mfn) {
    ASSERT_EQ(TyxoReadRecord(r, 0, mfn), 0);
    counted += std::stoi(Field(r, 1));
  }
  // 300 rounds over 20 records add 15 to each counter.
  EXPECT_EQ(counted, 300) << "every increment of the UI thread is there";
  for (int mfn = 21; mfn <= 320; ++mfn) {
    ASSERT_EQ(TyxoReadRecord(r, 0, mfn), 0);
    EXPECT_EQ(Field(r, 245).rfind("worker ", 0), 0u);
  }
  EXPECT_TRUE(tyxo::CheckDatabase(Base(), false).Ok());
}

}  // namespace
