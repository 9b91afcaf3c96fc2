// Formats run per second: a typical print format (several fields, modes, a group, conditions)
// and an index-definition line, over 100,000 generated MARC-like records held in memory.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/format/format.h"

namespace {

constexpr int kRecords = 100000;

// The pieces join into one string without line breaks, so every piece but the last must end with
// its own comma.
const char* const kPrintFormat =
    "mfn,' ',mhl,\"Author: \"v100,#,"
    "\"Title: \"v245^a,| |+v245^b,if p(v245^c) then ' / 'v245^c fi,#,"
    "if p(v260) then 'Published: 'v260^a' 'v260^b', 'v260^c# fi,"
    "if p(v020) then 'ISBN: 'v020^a+|; |# fi,"
    "'Subjects:'#,(|  - |v650^a|.|/),"
    "if v008*35.3 = 'eng' then 'Language: English' else 'Language: 'v008*35.3 fi,#,"
    "if nocc(v700) > 0 then 'Added: 'mdl,v700^a,mhl# fi,"
    "'Pages: 'f(val(v300^a),0,0)";

// A xorshift generator with a fixed start, so each new Rng repeats the same sequence. The state
// must not be 0, because shifts and exclusive ors of 0 give 0 forever.
struct Rng {
  std::uint64_t s = 88172645463325252ull;
  std::uint32_t Next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return static_cast<std::uint32_t>(s);
  }
  // Gives 0 to n - 1; n must be greater than 0.
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
};

std::string Word(Rng& rng) {
  static const char* const kWords[] = {"history", "whales", "sea",     "voyage", "library",  "catalogue",
                                       "science", "poetry", "letters", "Europe", "children", "music",
                                       "America", "war",    "art",     "life",   "nature",   "studies"};
  return kWords[rng.Below(18)];
}

std::vector<tyxo::Record> MakeRecords() {
  Rng rng;
  std::vector<tyxo::Record> records(kRecords);
  for (int i = 0; i < kRecords; ++i) {
    tyxo::Record& r = records[static_cast<std::size_t>(i)];
    r.mfn = i + 1;
    auto add = [&](int tag, std::string data) { r.fields.push_back({tag, std::move(data)}); };
    add(1, "ocm" + std::to_string(10000000 + i));
    add(5, "20240101120000.0");
    // The year is 1910 to 1999, always four digits, so the language code starts at offset 35,
    // where the print format takes it with v008*35.3. Below(4) is 0 in about a quarter of the
    // records, which get fre and so take the other branch.
    add(8, "850101s19" + std::to_string(10 + rng.Below(90)) + "    nyu           000 1 " +
               (rng.Below(4) ? "eng" : "fre") + " d");
    if (rng.Below(2)) add(20, "##^a" + std::to_string(100000000 + rng.Below(900000000)) + "^qpbk.");
    add(100, "1#^a" + Word(rng) + ", " + Word(rng) + ",^d19" + std::to_string(rng.Below(100)) + "-");
    add(245, "10^a" + Word(rng) + " of " + Word(rng) + " :^b" + Word(rng) + " and " + Word(rng) +
                 " /^cby " + Word(rng) + ".");
    add(260, "##^aNew York :^b" + Word(rng) + " Press,^c19" + std::to_string(rng.Below(100)) + ".");
    add(300, "##^a" + std::to_string(50 + rng.Below(900)) + " p. ;^c24 cm.");
    if (rng.Below(3) == 0) add(500, "##^aIncludes index.");
    // The count is drawn once, when the loop starts, and gives 0 to 5 subjects; some records have
    // none, so the formats also meet an absent field.
    for (int k = rng.Below(6); k > 0; --k) add(650, "#0^a" + Word(rng) + "^v" + Word(rng) + ".");
    for (int k = rng.Below(4); k > 0; --k) add(700, "1#^a" + Word(rng) + ", " + Word(rng) + ".");
  }
  return records;
}

// The records are built on the first call. Initialization of a local static is thread-safe, so the
// benchmark threads share one set, which they only read.
const std::vector<tyxo::Record>& Records() {
  static const std::vector<tyxo::Record> records = MakeRecords();
  return records;
}

void RunOver(benchmark::State& state, const char* text, const tyxo::fmt::RunOptions& options) {
  // Fetched before the timed loop, which keeps the generation of the records out of the figures.
  const auto& records = Records();
  auto format = tyxo::fmt::Compile(text);
  if (!format) {
    state.SkipWithError("format does not compile");
    return;
  }
  std::string out;
  // Each thread starts at a different record, the eighth at 7 * 7919 = 55433, so that the threads
  // do not walk the same records in step.
  std::size_t i = static_cast<std::size_t>(state.thread_index()) * 7919, bytes = 0;
  for (auto _ : state) {
    int n = tyxo::fmt::Run(*format, records[i % records.size()], options, out);
    if (n < 0) {
      // SkipWithError does not leave the loop by itself, so the break is needed.
      state.SkipWithError("run failed");
      break;
    }
    bytes += static_cast<std::size_t>(n);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_PrintFormat(benchmark::State& state) { RunOver(state, kPrintFormat, {}); }

void BM_IndexLine(benchmark::State& state) {
  tyxo::fmt::RunOptions fst;
  fst.indexDefinition = true;
  RunOver(state, "v650^a", fst);
}

void BM_CompilePrintFormat(benchmark::State& state) {
  // DoNotOptimize keeps the compiler from dropping a result that nothing else uses.
  for (auto _ : state) benchmark::DoNotOptimize(tyxo::fmt::Compile(kPrintFormat));
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

// With real time the rate is items of all threads over elapsed time, so the runs with 1 and 8
// threads show how the throughput scales.
BENCHMARK(BM_PrintFormat)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(BM_IndexLine)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(BM_CompilePrintFormat);

BENCHMARK_MAIN();
