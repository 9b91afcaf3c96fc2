// The worker's stops, lock waits and failures.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "engine/record_locks.h"
#include "z3950/z_databases.h"
#include "z3950/z_records.h"
#include "z_worker_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Waits (a bounded time) until the condition holds.
template <class Condition>
bool WaitFor(Condition condition, int seconds = 20) {
  const auto deadline = Clock::now() + std::chrono::seconds(seconds);
  while (!condition()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// Request mfn locked by a space of the test's own.
class HeldRequest {
 public:
  explicit HeldRequest(int mfn) {
    OpenZDatabases(records_, log_, requests_);
    locked_ = requests_.ReadRecord(mfn, 1) == 0;
  }
  ~HeldRequest() { CloseZDatabases(records_, log_, requests_); }
  bool Locked() const { return locked_; }

 private:
  CRecordStore records_, log_, requests_;
  bool locked_ = false;
};

// Passes the worker's texts on to the test's host and runs act once, inside the run, at the
// first text that starts with prefix.
class LockingHost final : public ZWorkerHost {
 public:
  LockingHost(RecordingHost& host, std::string prefix, std::function<void()> act)
      : host_(host), prefix_(std::move(prefix)), act_(std::move(act)) {}
  void SetStatusText(const std::string& text) override {
    if (act_ && text.rfind(prefix_, 0) == 0) std::exchange(act_, nullptr)();
    host_.SetStatusText(text);
  }
  void WorkerFinished() override { host_.WorkerFinished(); }

 private:
  RecordingHost& host_;
  std::string prefix_;
  std::function<void()> act_;
};

}  // namespace

TEST_F(ZWorkerTest, AStopDuringTheFetchEndsTheRunWithTheIndexesUpdated) {
  const int id = work.Queue({{Server("First", "Default?fetch-delay=0.1"), Server("Second")}, "50", "50"});
  const int next = work.Queue({{Server("Test")}, "2", "2"});
  std::thread worker([this] { Run(); });
  const bool fetching = WaitFor([&] { return work.LastMfn("zrecs") >= 3; });
  ZStopRequested = true;
  worker.join();  // before any assertion can leave the test
  ASSERT_TRUE(fetching);

  const int stored = work.LastMfn("zrecs");
  EXPECT_LT(stored, 10) << "no further record after the stop";
  EXPECT_EQ(work.Found(id), stored) << "the records fetched are indexed";
  const auto log = work.Log(id);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "First - E461 " + std::to_string(stored));
  for (const auto& line : log) EXPECT_EQ(line.rfind("Second", 0), std::string::npos) << "the second server is not searched";
  EXPECT_EQ(work.Status(id), zstatus::kDone);
  EXPECT_EQ(work.Status(next), zstatus::kPending) << "no further request is taken";
  EXPECT_EQ(host.Last(), "E494");
  EXPECT_TRUE(host.Finished());
}

TEST_F(ZWorkerTest, ARequestLockedElsewhereIsWaitedForABoundedTime) {
  // The wait ends when its bound passes, or sooner when a stop is requested.
  struct Case {
    const char* name;
    int boundMillis;
    bool stop;
  } cases[] = {{"bound", 500, false}, {"stop", 60000, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    settings.waitBoundMillis = c.boundMillis;
    const int first = work.Queue({{Server("Test")}, "2", "2"});
    const int held = work.Queue({{Server("Test")}, "2", "2"});
    const int after = work.Queue({{Server("Test")}, "2", "2"});
    HeldRequest lock(held);
    ASSERT_TRUE(lock.Locked());
    std::thread stopper([&] {
      if (!c.stop) return;
      WaitFor([&] { return work.Status(first) == zstatus::kDone; });
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      ZStopRequested = true;
    });
    const auto start = Clock::now();
    Run();
    const double took = SecondsSince(start);
    stopper.join();
    EXPECT_GE(took, c.stop ? 0.2 : 0.5);
    EXPECT_LT(took, 30.0) << "the stop ended the wait";
    EXPECT_EQ(host.Last(), "E465");
    EXPECT_EQ(work.Status(first), zstatus::kDone);
    EXPECT_EQ(work.Found(first), 2) << "what was fetched before is indexed";
    EXPECT_EQ(work.Status(held), zstatus::kPending) << "left unwritten";
    EXPECT_EQ(work.Status(after), zstatus::kPending) << "the run ended";
    EXPECT_TRUE(host.Finished());
    EXPECT_FALSE(ZWorkerRunning);
    host.Clear();
    ZStopRequested = false;
    // Later runs go on where this one stopped.
  }
}

TEST_F(ZWorkerTest, AFailedFinalLockLeavesTheRequestTakenAndStillIndexesItsRecords) {
  const int id = work.Queue({{Server("Test")}, "4", "4"});
  // The request is locked elsewhere when the worker reports its search: by then the worker has
  // written "taken" and released the request, and its final re-lock is still to come.
  std::optional<HeldRequest> lock;
  LockingHost locking(host, E(454), [&] { lock.emplace(id); });
  RunZRetrieval(locking, settings);
  ASSERT_TRUE(lock.has_value()) << "the search was reported";
  EXPECT_TRUE(lock->Locked());
  lock.reset();
  EXPECT_EQ(work.Status(id), zstatus::kTaken);
  EXPECT_EQ(host.Last(), "E465");
  EXPECT_EQ(work.Found(id), 4);
  EXPECT_TRUE(host.Finished());
}

TEST_F(ZWorkerTest, ARecordThatCannotBeStoredIsNotCountedAndFailsTheServer) {
  const int id = work.Queue({{Server("Test")}, "3", "3"});
  {
    // The database lock of zrecs held for good: the locked addition gives up after its bound.
    tyxo::LockSet holder(tmp.DriveC() + "/Temp/zrecs.xrf");
    ASSERT_EQ(holder.LockDatabaseByte(tyxo::kLockBase), 0);
    Run();
  }
  EXPECT_EQ(work.Status(id), zstatus::kFailed);
  EXPECT_EQ(work.LastMfn("zrecs"), 0);
  const auto log = work.Log(id);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "Test - E468");
  for (const auto& line : log) EXPECT_EQ(line.find("E461"), std::string::npos) << "no count of stored records";
}

TEST_F(ZWorkerTest, AWorkDatabaseThatCannotBeOpenedEndsTheRunWithItsName) {
  std::filesystem::create_directories(tmp.DriveC() + "/Temp/zsearchs.mst");
  Run();
  EXPECT_EQ(host.Texts(), std::vector<std::string>{"E434 C:\\Temp\\zsearchs.mst"});
  EXPECT_TRUE(host.Finished());
  EXPECT_FALSE(ZWorkerRunning);
}

TEST_F(ZWorkerTest, AScratchDatabaseThatCannotBeMadeEndsTheRunAfterTheRequest) {
  const int id = work.Queue({{Server("Test"), Server("Other")}, "2", "2"});
  const int next = work.Queue({{Server("Test")}, "2", "2"});
  std::filesystem::create_directories(tmp.DriveC() + "/Temp/ztemp.mst");
  Run();
  EXPECT_EQ(work.Status(id), zstatus::kFailed);
  EXPECT_EQ(work.Status(next), zstatus::kPending);
  EXPECT_TRUE(work.Log(id).empty()) << "no server was reached";
  EXPECT_EQ(host.Last(), "E434 C:\\Temp\\ztemp.mst");
  EXPECT_TRUE(host.Finished());
}
