// Searching while others update: threads of one process, and another process during a rebuild.
#include <fcntl.h>
#include <sqlite3.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "index_test_support.h"

namespace {

using namespace indextest;

class IndexConcurrency : public IndexTest {};

TEST_F(IndexConcurrency, SearchesInOneThreadSeeWholeUpdatesOfAnother) {
  // Every record is red or blue at any time; updates flip single records, two writers at once.
  WriteFst("1 0 v1\n");
  const int n = 200;
  for (int i = 1; i <= n; ++i) source.Add(MakeRecord({{1, "red"}}));
  ASSERT_EQ(Space().ReindexRange(source, 1, 9999999), 0);
  std::atomic<bool> stop{false};
  std::atomic<int> failures{0};
  auto writer = [&](int parity) {
    auto s = NewSpace(nullptr);
    for (int round = 0; round < 6; ++round)
      for (int mfn = 1 + parity; mfn <= n; mfn += 2) {
        source.Put(mfn, MakeRecord({{1, round % 2 ? "red" : "blue"}}));
        if (s->IndexRecord(source, mfn) != 0) ++failures;
      }
  };
  std::thread reader([&] {
    auto s = NewSpace(nullptr);
    int searches = 0;
    while (!stop || searches < 10) {
      if (s->Search("red + blue", n + 1) != n) ++failures;
      if (s->Search("red * blue", n + 1) != 0) ++failures;
      if (s->SeekTerm("") < 0) ++failures;
      ++searches;
    }
  });
  std::thread w0(writer, 0), w1(writer, 1);
  w0.join();
  w1.join();
  stop = true;
  reader.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(Find("red").size(), static_cast<size_t>(n));  // the last round made all red
  EXPECT_EQ(Find("blue").size(), 0u);
}

TEST_F(IndexConcurrency, AnotherProcessSearchesDuringAFullReindex) {
  WriteFst("1 0 v1\n");
  const int n = 30000;
  for (int i = 1; i <= n; ++i) source.Add(MakeRecord({{1, "old"}, {1, "id" + std::to_string(i)}}));
  ASSERT_EQ(Space().ReindexRange(source, 1, 9999999), 0);
  space.reset();  // no connection crosses the fork

  int toChild[2], toParent[2];
  ASSERT_EQ(::pipe(toChild), 0);
  ASSERT_EQ(::pipe(toParent), 0);
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The child: searches until it sees the new index. Every result must be one whole index,
    // and some searches must have run while the rebuild was going on.
    ::close(toChild[1]);
    ::close(toParent[0]);
    SpaceIndex s(SelectorCompiler());
    if (s.SetInvertedFile(Base() + ".ix") != 0) ::_exit(2);
    char c = 'r';
    if (::write(toParent[1], &c, 1) != 1) ::_exit(2);
    bool started = false;
    int during = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
      if (!started) {
        pollfd p{toChild[0], POLLIN, 0};
        started = ::poll(&p, 1, 0) == 1;
      }
      // Each search sees one whole index; the rebuild may commit between two of them.
      int oldHits = s.Search("old", n + 1);
      int ids = s.Search("id1$", n + 1);
      int newHits = s.Search("new", n + 1);
      if (ids != 11111) ::_exit(1);
      if ((oldHits != 0 && oldHits != n) || (newHits != 0 && newHits != n)) ::_exit(1);
      if (newHits == n) break;
      if (oldHits == n && started) ++during;
      if (std::chrono::steady_clock::now() > deadline) ::_exit(3);
    }
    ssize_t w = ::write(toParent[1], &during, sizeof during);
    ::_exit(w == sizeof during ? 0 : 2);
  }
  ::close(toChild[0]);
  ::close(toParent[1]);
  char ready = 0;
  ASSERT_EQ(::read(toParent[0], &ready, 1), 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  for (int i = 1; i <= n; ++i) source.Put(i, MakeRecord({{1, "new"}, {1, "id" + std::to_string(i)}}));
  char go = 's';
  ASSERT_EQ(::write(toChild[1], &go, 1), 1);
  EXPECT_EQ(Space().ReindexRange(source, 1, 9999999), 0) << Space().LastError();
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: a search saw a mixed index, 2: an error, 3: never saw the new index";
  int during = 0;
  ASSERT_EQ(::read(toParent[0], &during, sizeof during), static_cast<ssize_t>(sizeof during));
  EXPECT_GT(during, 0);
  ::close(toChild[1]);
  ::close(toParent[0]);
}

}  // namespace

namespace {

using namespace indextest;

class IndexLocking : public IndexTest {};

TEST_F(IndexLocking, AWriterWaitsForTheLockThenReportsBusy) {
  WriteFst("1 0 v1\n");
  source.Add(MakeRecord({{1, "alpha"}}));
  IndexAll();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open_v2((Base() + ".ix").c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  // Held a moment: the update waits and succeeds.
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  });
  EXPECT_EQ(Space().IndexRecord(source, 1), 0) << Space().LastError();
  release.join();

  // Held longer than the engine waits: busy, and the search still works meanwhile.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  source.Put(1, MakeRecord({{1, "beta"}}));
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Space().IndexRecord(source, 1), tyxo::ix::kBusy);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
  EXPECT_NE(Space().LastError().find("busy"), std::string::npos) << Space().LastError();
  EXPECT_EQ(Find("alpha"), std::vector<int>{1});
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(Space().IndexRecord(source, 1), 0);
  EXPECT_EQ(Find("beta"), std::vector<int>{1});
}

TEST_F(IndexLocking, ChildProcessesIndexWhileCheckpointsRunInTheParent) {
  // Each round leaves background checkpoints running in the parent when it forks; the child
  // opens its own space and must be able to search and write.
  WriteFst("1 0 v1\n2 4 v2\n");
  for (int i = 1; i <= 3000; ++i)
    source.Add(MakeRecord({{1, "id" + std::to_string(i)}, {2, "w" + std::to_string(i % 97) + " x" + std::to_string(i % 13)}}));
  ASSERT_EQ(Space().ReindexRange(source, 1, 9999999), 0);
  for (int round = 0; round < 5; ++round) {
    for (int i = 0; i < 150; ++i) {
      int mfn = 1 + (round * 150 + i) * 7 % 3000;
      source.Put(mfn, MakeRecord({{1, "id" + std::to_string(mfn)}, {2, "r" + std::to_string(round) + " w" + std::to_string(i)}}));
      ASSERT_EQ(Space().IndexRecord(source, mfn), 0);
    }
    space.reset();
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::alarm(30);  // a hang fails the test instead of stalling it
      SpaceIndex s(SelectorCompiler());
      if (s.SetFst(Base() + ".fst") != 0 || s.SetInvertedFile(Base() + ".ix") != 0) ::_exit(2);
      for (int k = 1; k <= 200; ++k)
        if (s.IndexRecord(source, k) != 0) ::_exit(3);
      ::_exit(s.Search("r" + std::to_string(round), source.NextMfn()) > 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "round " << round << ": the child did not end by itself";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "round " << round;
  }
}

}  // namespace
