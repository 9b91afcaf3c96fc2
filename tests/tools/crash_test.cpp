// A process killed while it writes records leaves a database that `tyxo check` passes and that
// holds every record whose write had returned.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <map>
#include <thread>

#include "cli_kit.h"
#include "engine/tyxo.h"
#include "engine/write_steps.h"
#include "testkit.h"

namespace {

// What the writer reports through its pipe: "a <mfn> <text>\n" before a write (mfn 0 for a new
// record) and "k <mfn>\n" once it has returned.
struct Journal {
  std::map<int, std::string> acked;   // MFN -> the content of its last acknowledged write
  std::map<int, std::string> inFlight;
  int newInFlight = 0;  // a new record was being written
  std::string newText;

  void Feed(const std::string& stream) {
    std::size_t i = 0;
    std::string pendingText;
    int pendingMfn = -1;
    while (i < stream.size()) {
      const std::size_t end = stream.find('\n', i);
      if (end == std::string::npos) break;  // a line cut by the kill
      const std::string line = stream.substr(i, end - i);
      i = end + 1;
      if (line[0] == 'a') {
        const std::size_t blank = line.find(' ', 2);
        pendingMfn = std::stoi(line.substr(2, blank - 2));
        pendingText = line.substr(blank + 1);
      } else if (line[0] == 'k') {
        acked[std::stoi(line.substr(2))] = pendingText;
        pendingMfn = -1;
      }
    }
    inFlight.clear();
    newInFlight = 0;
    if (pendingMfn > 0) inFlight[pendingMfn] = pendingText;
    if (pendingMfn == 0) {
      newInFlight = 1;
      newText = pendingText;
    }
  }
};

struct WriteStepHookState {
  tyxo::WriteStep step;
  int remaining;
  bool tear;
  std::string mst;
};
WriteStepHookState hookState;

void KillAtStep(tyxo::WriteStep step) {
  if (step != hookState.step || --hookState.remaining > 0) return;
  if (hookState.tear) {
    // As if the version had reached the disk only in part.
    struct stat st {};
    if (stat(hookState.mst.c_str(), &st) == 0 && truncate(hookState.mst.c_str(), st.st_size - 5) != 0) _exit(6);
  }
  raise(SIGKILL);
}

struct CrashTest : ::testing::Test {
  testkit::TempFolder tmp;
  std::string base;
  Journal journal;
  int round = 0;

  void SetUp() override {
    base = tmp.Path() + "/db";
    ASSERT_EQ(clitest::Tyxo({"create", base}, tmp.Path() + "/work").status, 0);
  }

  // Runs a writer in a child until it is killed (by itself at a step, or by the parent after
  // `delay`); returns what it reported.
  std::string RunWriter(tyxo::WriteStep killAt, int killAtCount, bool tear, std::chrono::microseconds delay);

  void Verify() {
    SCOPED_TRACE("round " + std::to_string(round));
    const auto check = clitest::Tyxo({"check", base}, tmp.Path() + "/work");
    ASSERT_EQ(check.status, 0) << check.out << check.err;
    const int app = TyxoNewApplication();
    const int s = TyxoNewSpace(app);
    ASSERT_EQ(TyxoSetMasterFile(s, base), 0) << TyxoLastMessage(s);
    char buf[256];
    for (auto& [mfn, text] : journal.acked) {
      ASSERT_EQ(TyxoReadRecord(s, 0, mfn), 0) << "MFN " << mfn << ": " << TyxoLastMessage(s);
      TyxoGetField(s, 245, 1, buf, sizeof buf - 1);
      const auto flight = journal.inFlight.find(mfn);
      if (flight != journal.inFlight.end() && flight->second == buf) {
        text = buf;  // the write in progress had reached the files
        continue;
      }
      EXPECT_EQ(std::string(buf), text) << "MFN " << mfn;
    }
    // The database takes new writes.
    EXPECT_GT(TyxoNewRecord(s, 0), 0);
    TyxoAddField(s, 0, 245, "after round " + std::to_string(round));
    EXPECT_EQ(TyxoWriteRecordUnlock(s, 0), 0);
    journal.acked[TyxoGetRecordMfn(s, 0)] = "after round " + std::to_string(round);
    TyxoDeleteSpace(s);
    ++round;
  }
};

std::string CrashTest::RunWriter(tyxo::WriteStep killAt, int killAtCount, bool tear, std::chrono::microseconds delay) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  // Existing MFNs the writer updates in turn, besides adding new records.
  std::vector<int> existing;
  for (const auto& [mfn, text] : journal.acked) existing.push_back(mfn);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    hookState = {killAt, killAtCount, tear, base + ".mst"};
    if (delay.count() == 0) tyxo::SetWriteStepHook(KillAtStep);
    const int s = TyxoNewSpace(TyxoNewApplication());
    if (TyxoSetMasterFile(s, base) != 0) _exit(2);
    for (int i = 0;; ++i) {
      const bool update = !existing.empty() && i % 3 == 2;
      const int mfn = update ? existing[static_cast<std::size_t>(i) % existing.size()] : 0;
      const std::string text = "r" + std::to_string(round) + " w" + std::to_string(i);
      const std::string attempt = "a " + std::to_string(mfn) + " " + text + "\n";
      if (write(fds[1], attempt.data(), attempt.size()) < 0) _exit(3);
      if (update) {
        if (TyxoReadRecordLocked(s, 0, mfn) != 0) _exit(4);
        TyxoReplaceField(s, 0, 245, 1, text);
      } else {
        TyxoResetRecord(s, 0);
        TyxoAddField(s, 0, 245, text);
        TyxoAddField(s, 0, 520, std::string(static_cast<std::size_t>(50 + i % 700), 'x'));
      }
      if (TyxoWriteRecordUnlock(s, 0) != 0) _exit(5);
      const std::string ack = "k " + std::to_string(TyxoGetRecordMfn(s, 0)) + "\n";
      if (write(fds[1], ack.data(), ack.size()) < 0) _exit(3);
    }
  }
  close(fds[1]);
  if (delay.count() > 0) {
    std::this_thread::sleep_for(delay);
    kill(pid, SIGKILL);
  }
  std::string stream;
  char buf[4096];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) stream.append(buf, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended otherwise: " << status;
  return stream;
}

TEST_F(CrashTest, KilledAtEveryStepOfAWrite) {
  using tyxo::WriteStep;
  const WriteStep steps[] = {WriteStep::kMfnHandedOut, WriteStep::kVersionAppended, WriteStep::kMasterFlushed,
                             WriteStep::kEntryWritten, WriteStep::kDone};
  for (const WriteStep step : steps) {
    for (const int count : {1, 4, 9}) {
      journal.Feed(RunWriter(step, count, false, {}));
      Verify();
    }
  }
  // A version that reached the file only in part.
  for (const int count : {1, 3, 7}) {
    journal.Feed(RunWriter(WriteStep::kVersionAppended, count, true, {}));
    Verify();
  }
  EXPECT_GT(journal.acked.size(), 40u);
}

TEST_F(CrashTest, KilledAtRandomMoments) {
  for (int i = 0; i < 25; ++i) {
    journal.Feed(RunWriter(tyxo::WriteStep::kDone, 0, false, std::chrono::microseconds(300 + 450 * i)));
    Verify();
  }
  EXPECT_GT(journal.acked.size(), 0u) << "no write was acknowledged before the kills";
}

}  // namespace
