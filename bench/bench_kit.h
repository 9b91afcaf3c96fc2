#pragma once
// Timing helpers shared by the whole-run benchmarks: the best of three runs of a step, and the
// wall time of another program run on the same input.
#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "run_program.h"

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
  const benchdata::ProcessCost cost = benchdata::RunProgram(std::move(args), true);
  return cost.ok ? cost.wall : -1;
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
