#pragma once
// Timing helpers shared by the whole-run benchmarks: the best of three runs of a step, and the
// wall time of another program run on the same input.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace bench_kit {

using Clock = std::chrono::steady_clock;

inline constexpr int kRuns = 3;

inline double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

inline void Report(const char* step, std::size_t records, double seconds) {
  std::printf("%-44s %9zu records %8.3f s %12.0f records/s\n", step, records, seconds,
              seconds > 0 ? static_cast<double>(records) / seconds : 0.0);
}

// Runs a step kRuns times and reports its best run; the step returns the records it handled.
// The best time in seconds.
template <class Step>
double Timed(const char* name, Step step) {
  double best = -1;
  std::size_t records = 0;
  for (int run = 0; run < kRuns; ++run) {
    const auto start = Clock::now();
    records = step();
    const double s = Seconds(start);
    if (best < 0 || s < best) best = s;
  }
  Report(name, records, best);
  return best;
}

// Wall time of one run of a program, its output thrown away; -1 when it cannot be started or
// fails.
inline double TimeProgram(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = Clock::now();
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  const double seconds = Seconds(start);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

// The best of kRuns runs of a program; -1 when no run succeeded.
inline double BestProgramTime(const std::vector<std::string>& args) {
  double best = -1;
  for (int run = 0; run < kRuns; ++run) {
    const double s = TimeProgram(args);
    if (s >= 0 && (best < 0 || s < best)) best = s;
  }
  return best;
}

}  // namespace bench_kit
