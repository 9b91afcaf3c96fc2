// Searching while others update: threads of one process, and another process during a rebuild.
#include <fcntl.h>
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
    auto s = NewSpace();
    for (int round = 0; round < 6; ++round)
      for (int mfn = 1 + parity; mfn <= n; mfn += 2) {
        source.Put(mfn, MakeRecord({{1, round % 2 ? "red" : "blue"}}));
        if (s->IndexRecord(source, mfn) != 0) ++failures;
      }
  };
  std::thread reader([&] {
    auto s = NewSpace();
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
      int oldHits = s.Search("old", n + 1);
      int newHits = s.Search("new", n + 1);
      int ids = s.Search("id1$", n + 1);
      if (ids != 11111) ::_exit(1);
      if (oldHits == n && newHits == 0) {
        if (started) ++during;
      } else if (oldHits == 0 && newHits == n) {
        break;
      } else {
        ::_exit(1);
      }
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
