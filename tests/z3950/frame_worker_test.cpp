// The worker in the program: started by the main frame's timer, reporting to its status text,
// joined when the window closes; and run beside the interface thread's reads of the status and
// reloads of the message table (the test the ThreadSanitizer build runs, scripts/tsan.sh).
#include <gtest/gtest.h>

#include <QLabel>
#include <array>
#include <chrono>
#include <thread>

#include "app/worker_flags.h"
#include "db/message_table.h"
#include "shell_fixture.h"
#include "ui/text.h"
#include "z3950/z_records.h"
#include "z3950/z_retrieval_thread.h"
#include "z_work_area.h"
#include "ztest_server.h"

namespace {

using Clock = std::chrono::steady_clock;

// The shell with its timer every 20 seconds, a yaz-ztest, and the worker installed.
struct FrameWorker {
  Shell shell{{"INTERVALZ=20", "SERVERZ=\\quorvel\\z\\"}};
  ZTestServer server{shell.inst.Temp().Path() + "/ztest.log"};
  ZWorkArea work;

  explicit FrameWorker(int networkTimeoutSeconds = kZNetworkTimeoutSeconds) {
    InstallZ3950Worker(networkTimeoutSeconds);
  }
  ~FrameWorker() { CMainFrame::SetWorkerStarter(nullptr); }

  CMainFrame& Frame() { return shell.Frame(); }
  std::string Server(const std::string& name, const std::string& database = "Default") const {
    return ZWorkArea::Server(name, server.Port(), database);
  }
  // The tick that started the worker (0: none did within 20 ticks).
  int TickUntilTheWorkerStarts() {
    for (int tick = 1; tick <= 20; ++tick) {
      Frame().OnTimer();
      if (Frame().WorkerRecorded()) return tick;
    }
    return 0;
  }
};

template <class Condition>
bool WaitFor(Condition condition) {
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  while (!condition()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace

TEST(ZFrameWorker, TheTimerStartsTheWorkerAndClosingDuringASlowFetchReturnsWithinTheBound) {
  constexpr int kTimeout = 2;
  FrameWorker fw(kTimeout);
  ASSERT_TRUE(fw.server.Running());
  fw.shell.Start();
  const int id = fw.work.Queue({{fw.Server("Slow", "Default?fetch-delay=60")}, "5", "5"});
  ASSERT_EQ(fw.TickUntilTheWorkerStarts(), 20);
  ASSERT_TRUE(WaitFor([&] { return fw.work.Log(id).size() >= 3; })) << "the search is done, the fetch waits";
  fw.Frame().OnTimer();
  EXPECT_NE(ui::FromQt(fw.Frame().Pane(1)->text()).find(std::to_string(id) + " server (1:1)"), std::string::npos)
      << "the timer shows the worker's status text";

  const auto start = Clock::now();
  fw.Frame().close();
  const double took = std::chrono::duration<double>(Clock::now() - start).count();
  // The bound of the waits (5 s) plus one network timeout, with room for a loaded machine.
  EXPECT_LT(took, 5.0 + kTimeout + 3.0);
  EXPECT_FALSE(fw.Frame().WorkerRecorded());
  EXPECT_FALSE(ZWorkerRunning);
  EXPECT_EQ(fw.work.Status(id), zstatus::kFailed) << "the fetch cut short by the timeout";
  EXPECT_TRUE(fw.work.Records(id).empty());
}

TEST(ZFrameWorker, TheStatusAndTheMessageTableWhileTheWorkerRuns) {
  FrameWorker fw;
  ASSERT_TRUE(fw.server.Running());
  fw.shell.Start();
  const int many = fw.work.Queue({{fw.Server("Many")}, "300", "300"});
  const int two = fw.work.Queue({{fw.Server("First"), ZWorkArea::Server("Closed", ZTestServer::FreePort())}, "5", "5"});

  // Two languages whose texts the reloads swap while the worker reads them.
  std::array<std::string, MessageTable::kCount> english{}, other{};
  for (int k : {454, 455, 456, 457, 458, 459, 460, 461, 465, 468, 494}) {
    english[static_cast<std::size_t>(k)] = "A" + std::to_string(k) + " ";
    other[static_cast<std::size_t>(k)] = "B" + std::to_string(k) + " ";
  }
  ASSERT_EQ(fw.TickUntilTheWorkerStarts(), 20);
  bool flip = false;
  std::size_t reads = 0;
  while (fw.Frame().WorkerRecorded()) {
    fw.Frame().OnTimer();  // copies the status text into pane 1 under the status lock
    reads += fw.Frame().GetStatusText().size();
    Messages().Assign(flip ? english : other);
    flip = !flip;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  fw.Frame().close();
  EXPECT_GT(reads, 0u);
  EXPECT_EQ(fw.work.Status(many), zstatus::kDone);
  EXPECT_EQ(fw.work.Records(many).size(), 300u);
  EXPECT_EQ(fw.work.Found(many), 300);
  EXPECT_EQ(fw.work.Status(two), zstatus::kFailed);
  // Each text was copied whole from one of the two tables.
  for (const std::string& line : fw.work.Log(many)) {
    if (line.find("# Rec.") != std::string::npos) continue;
    EXPECT_TRUE(line.rfind("Many - A4", 0) == 0 || line.rfind("Many - B4", 0) == 0) << line;
  }
}
