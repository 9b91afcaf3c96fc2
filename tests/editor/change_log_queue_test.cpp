// The change-log queue: the exact lines its entries give (clock and computer name injected), a
// log that cannot be opened keeping the queue, the line written at once, and the file lock.
#include "editor/change_log_queue.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/system.h"
#include "testkit.h"

namespace {

// The fixture gives each test a fresh folder, an empty queue and a clock that starts at 09:05:00
// on 7 March 2026, so whole log lines can be compared as literal text.
struct ChangeLogQueueTest : ::testing::Test {
  testkit::TempFolder tmp;
  ChangeLogQueue queue;
  // Counts the clock readings and supplies the seconds, so the stamp of a line tells which reading
  // it came from: the third reading gives 090502.
  int tick = 0;

  void SetUp() override {
    // Every reading of the clock is one second later than the one before.
    platform::SetClock([this] { return platform::LocalTime{2026, 3, 7, 9, 5, tick++, 6}; });
    platform::SetComputerName([] { return std::string("CAT01"); });
  }
  // The clock callback captures this fixture, so it has to be withdrawn before the fixture is
  // destroyed.
  void TearDown() override {
    platform::SetClock(nullptr);
    platform::SetComputerName(nullptr);
  }
};

TEST_F(ChangeLogQueueTest, QueuedEntriesBecomeLinesInQueueOrder) {
  tmp.Write("c/log.txt", "[CAT02];[BIBLIO];[Opened];[1];20260306 170000\r\n");
  queue.Queue("BIBLIO", "Created", 14);
  queue.Queue("BIBLIO", "Updated", 15);
  // Queue returns the stored entry, whose parts already carry their brackets and semicolon. The
  // stamps expected below, 090500 to 090502, show that the time is taken when an entry is queued
  // and not when it is written.
  const ChangeLogEntry& last = queue.Queue("BIBLIO", "Deleted", 7);
  EXPECT_EQ(last.action, "[Deleted];");
  EXPECT_EQ(last.user, "[user];");
  ASSERT_EQ(queue.Entries().size(), 3u);

  ASSERT_TRUE(queue.Write("C:\\log.txt"));
  EXPECT_TRUE(queue.Empty());
  EXPECT_EQ(tmp.Read("c/log.txt"),
            "[CAT02];[BIBLIO];[Opened];[1];20260306 170000\r\n"
            "[CAT01];[BIBLIO];[Created];[14];20260307 090500\r\n"
            "[CAT01];[BIBLIO];[Updated];[15];20260307 090501\r\n"
            "[CAT01];[BIBLIO];[Deleted];[7];20260307 090502\r\n");
}

TEST_F(ChangeLogQueueTest, AnEmptyQueueLeavesTheFileAsItWasOrCreatesItEmpty) {
  tmp.Write("c/log.txt", "earlier\r\n");
  EXPECT_TRUE(queue.Write("C:\\log.txt"));
  EXPECT_EQ(tmp.Read("c/log.txt"), "earlier\r\n");
  EXPECT_TRUE(queue.Write("C:\\new.txt"));
  EXPECT_EQ(tmp.Read("c/new.txt"), "");
}

TEST_F(ChangeLogQueueTest, ALogThatCannotBeOpenedKeepsItsEntriesForTheNextSave) {
  tmp.Write("c/afolder/inside", "");
  queue.Queue("DEMO", "Updated", 3);
  // In turn: a folder that does not exist yet, a drive the test never sets up, a path that is
  // itself a folder, and an empty path. Each must fail without dropping the entry.
  for (const char* path : {"C:\\later\\log.txt", "Q:\\log.txt", "C:\\afolder", ""}) {
    EXPECT_FALSE(queue.Write(path)) << path;
    EXPECT_EQ(queue.Entries().size(), 1u) << path;
  }
  const std::string message = change_log::WriteFailureMessage("C:\\later\\log.txt");
  EXPECT_NE(message.find("C:\\later\\log.txt"), std::string::npos);

  queue.Queue("DEMO", "Undeleted", 4);
  // Writing a file into the folder creates c/later, so the path that failed before can now be
  // opened. The stamps 090500 and 090501 also show that the failed writes took no reading of the
  // clock.
  tmp.Write("c/later/keep", "");
  ASSERT_TRUE(queue.Write("C:\\later\\log.txt"));
  EXPECT_TRUE(queue.Empty());
  EXPECT_EQ(tmp.Read("c/later/log.txt"),
            "[CAT01];[DEMO];[Updated];[3];20260307 090500\r\n"
            "[CAT01];[DEMO];[Undeleted];[4];20260307 090501\r\n");
}

TEST_F(ChangeLogQueueTest, TheOpenedLineIsWrittenAtOnceBesideTheQueue) {
  queue.Queue("DEMO", "Updated", 3);
  // Sixty characters are more than a line takes: the name is cut to 49. The stamp below is 090501
  // because the queued entry used the first reading.
  platform::SetComputerName([] { return std::string(60, 'N'); });
  ASSERT_TRUE(change_log::WriteNow("C:\\log.txt", "DEMO", "Opened", 1));
  EXPECT_EQ(tmp.Read("c/log.txt"), "[" + std::string(49, 'N') + "];[DEMO];[Opened];[1];20260307 090501\r\n");
  EXPECT_EQ(queue.Entries().size(), 1u);
  EXPECT_FALSE(change_log::WriteNow("C:\\missing\\log.txt", "DEMO", "Opened", 1));
}

TEST_F(ChangeLogQueueTest, LinesWaitWhileAnotherWorkstationHoldsTheLog) {
  const std::string host = tmp.Write("c/log.txt", "");
  const int holder = ::open(host.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  queue.Queue("DEMO", "Updated", 3);

  // The child works on its own copy of the queue and leaves through _exit, so it runs neither the
  // fixture's clean-up nor the rest of the tests. It also inherits the holder descriptor, which
  // shares the lock, so the parent must unlock explicitly: closing its own descriptor alone would
  // leave the lock held.
  const pid_t pid = ::fork();
  if (pid == 0) _exit(queue.Write("C:\\log.txt") ? 0 : 1);
  ASSERT_GT(pid, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(tmp.Read("c/log.txt"), "");  // still waiting for the lock
  ::flock(holder, LOCK_UN);
  ::close(holder);

  int status = 0;
  // Waiting for the child first makes sure its line is complete before the file is read.
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(tmp.Read("c/log.txt"), "[CAT01];[DEMO];[Updated];[3];20260307 090500\r\n");
}

}  // namespace
