// Inverted-file benchmark: builds the index of 1,000,000 generated MARC-like records, then times
// a one-record update and typical searches at that size. A plain program that prints figures:
//   index_bench [records] [folder] [--stand-in-formats]
// The records live in memory; the index definition indexes identifiers (001, 020), names
// (100, 700), title words (245, technique 4 with stop words), publishers and subjects (650, as
// headings and as words). Its formats run in the engine's format language, or with
// --stand-in-formats in the tests' selector formats (to tell the two costs apart).
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <fstream>
#include <string>
#include <vector>

#include "../tests/engine/index_fixtures.h"
#include "engine/index/space_index.h"
#include "engine/index/wal_checkpointer.h"
#include "engine/index_seams.h"
#include "catalogue_records.h"

namespace {

using namespace benchdata;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Read-only records in a vector: lock-free reads, as the master file's reads by MFN are.
class VectorSource : public tyxo::ix::RecordSource {
 public:
  std::vector<tyxo::Record> records;  // index mfn - 1
  // One past the highest MFN, as the record of MFN n sits at index n - 1; an empty vector gives 1.
  int NextMfn() override { return static_cast<int>(records.size()) + 1; }
  int Read(int mfn, tyxo::Record& out) override {
    // MFNs start at 1, so 0 is refused here before mfn - 1 could become a huge unsigned index; out
    // is left as it was.
    if (mfn < 1 || mfn > static_cast<int>(records.size())) return tyxo::ix::kNoSuchMfn;
    out = records[static_cast<size_t>(mfn - 1)];
    // A deleted record is still copied out; only the return value tells it apart.
    return out.deleted ? tyxo::ix::kDeleted : 0;
  }
};

struct Stats {
  std::vector<double> ms;
  // Needs at least one sample. Sorts ms in place, so the order of the runs is lost, and reads the
  // percentiles by position: of 200 samples the median is index 100 and the p90 index 180.
  void Print(const char* what) {
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double m : ms) sum += m;
    std::printf("%-44s mean %7.3f ms  median %7.3f ms  p90 %7.3f ms  max %7.3f ms  (%zu runs)\n", what,
                sum / ms.size(), ms[ms.size() / 2], ms[ms.size() * 9 / 10], ms.back(), ms.size());
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args;
  bool standIn = false;
  // The flag may stand anywhere; what remains is taken by position, the record count first and
  // then the folder.
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--stand-in-formats") {
      standIn = true;
    } else {
      args.push_back(argv[i]);
    }
  }
  // Must come out as at least 1, because Below(count) later takes a remainder by it.
  const int count = !args.empty() ? std::atoi(args[0].c_str()) : 1000000;
  // A folder named by the user is kept at the end; otherwise one with the process id in its name
  // is used, so that two runs at once do not share files, and it is removed last.
  const bool keepFolder = args.size() > 1;
  std::string folder = keepFolder ? args[1] : (std::filesystem::temp_directory_path() / ("index_bench_" + std::to_string(::getpid()))).string();
  std::filesystem::create_directories(folder);
  const std::string base = folder + "/bench";
  {
    // The inner block closes both streams, and so flushes them, before SetFst and SetIndexAux are
    // given the files.
    std::ofstream fst(base + ".fst", std::ios::binary);
    fst << benchdata::kIndexDefinition;
    std::ofstream stw(base + ".stw", std::ios::binary);
    for (const char* w : benchdata::kStop) stw << w << "\r\n";
  }

  auto t0 = Clock::now();
  // The same seed and order of draws as Generate in catalogue_bench.cpp, so for the same count
  // both programs work on the same records.
  Rng rng{0x9E3779B97F4A7C15ull};
  Vocab vocab(rng);
  VectorSource source;
  source.records.reserve(static_cast<size_t>(count));
  for (int mfn = 1; mfn <= count; ++mfn) {
    source.records.push_back(MakeRecord(mfn, rng, vocab));
    // MakeRecord uses the MFN for the contents but does not set it in the record.
    source.records.back().mfn = mfn;
  }
  std::printf("generated %d records in %.1f s\n", count, Ms(Clock::now() - t0) / 1000);

  tyxo::ix::SpaceIndex space(standIn ? indextest::SelectorCompiler() : tyxo::FormatIndexCompiler());
  std::printf("index formats: %s\n", standIn ? "stand-in selectors" : "format language");
  if (space.SetFst(base + ".fst") != 0 || space.SetIndexAux(base + ".stw") != 0) {
    std::fprintf(stderr, "%s\n", space.LastError().c_str());
    return 1;
  }
  space.SetInvertedFile(base + ".ix");

  auto t1 = Clock::now();
  // The upper limit is simply far above the default count; the source itself ends at NextMfn() -
  // 1.
  if (int rc = space.ReindexRange(source, 1, 9999999); rc != 0) {
    std::fprintf(stderr, "reindex failed (%d): %s\n", rc, space.LastError().c_str());
    return 1;
  }
  double secs = Ms(Clock::now() - t1) / 1000;
  // CPU_COUNT gives the CPUs this thread may be scheduled on, which can be fewer than the machine
  // has, so the rate can be judged by what was really available.
  cpu_set_t cpus;
  sched_getaffinity(0, sizeof cpus, &cpus);
  std::printf("full index: %d records in %.2f s = %.0f records/s (%u threads on %d CPUs); file %.0f MB\n", count,
              secs, count / secs, std::thread::hardware_concurrency(), CPU_COUNT(&cpus),
              static_cast<double>(std::filesystem::file_size(base + ".ix")) / 1e6);
  // Stays valid for all the searches below, since the updates replace records in place and add
  // none.
  const int next = source.NextMfn();

  // A one-record update: a record gets new content and is indexed again; back to back, and
  // paced as saves from a few windows would come (20 a second).
  for (int pause : {0, 50}) {
    // A new set of samples for each pause, so that the two ways of updating are reported apart.
    Stats update;
    for (int i = 0; i < (pause ? 200 : 1000); ++i) {
      int mfn = 1 + rng.Below(count);
      tyxo::Record rec = MakeRecord(mfn, rng, vocab);
      rec.mfn = mfn;
      // The new content has to be in the source before IndexRecord is called with it. Making and
      // copying the record happens before the clock starts, and the pause comes after the sample
      // is taken, so neither counts.
      source.records[static_cast<size_t>(mfn - 1)] = rec;
      auto t = Clock::now();
      if (space.IndexRecord(source, mfn) != 0) {
        std::fprintf(stderr, "update failed: %s\n", space.LastError().c_str());
        return 1;
      }
      update.ms.push_back(Ms(Clock::now() - t));
      if (pause) std::this_thread::sleep_for(std::chrono::milliseconds(pause));
    }
    update.Print(pause ? "one-record update, 50 ms apart" : "one-record update, back to back");
    std::printf("%-44s %zu of %zu\n", "  of them over 10 ms",
                static_cast<size_t>(std::count_if(update.ms.begin(), update.ms.end(), [](double m) { return m > 10; })),
                update.ms.size());
  }
  tyxo::ix::WaitForCheckpoints();

  Stats rare, big, combined, prefix;
  for (int i = 0; i < 200; ++i) {
    char isbn[32];
    int mfn = 1 + rng.Below(count);
    // The formula of field 020 in MakeRecord. It depends on the MFN alone, so the updates above
    // have not changed it and exactly one hit is expected; the check stands outside the timed
    // part.
    std::snprintf(isbn, sizeof isbn, "978%010d", mfn * 7 + 3);
    auto t = Clock::now();
    int n = space.Search(isbn, next);
    rare.ms.push_back(Ms(Clock::now() - t));
    if (n != 1) std::fprintf(stderr, "rare term %s: %d hits\n", isbn, n);
  }
  rare.Print("rare-term search (one ISBN)");
  int bigHits = 0;
  for (int i = 0; i < 30; ++i) {
    auto t = Clock::now();
    // Matches the heading MakeRecord gives every tenth record. The hits are printed in the label
    // because 100,000 is right only for the default count.
    bigHits = space.Search("large type books", next);
    big.ms.push_back(Ms(Clock::now() - t));
  }
  big.Print(("100,000-posting term (" + std::to_string(bigHits) + " hits)").c_str());
  for (int i = 0; i < 30; ++i) {
    // Skewed favours low indexes: one of the first 50 of 30000 words comes up when u is below
    // about 0.119, so in roughly 12 % of the draws that are not stop words.
    std::string w = vocab.words[static_cast<size_t>(rng.Below(50))];
    auto t = Clock::now();
    space.Search("large type books * " + w + " + " + vocab.words[static_cast<size_t>(rng.Below(2000))], next);
    combined.ms.push_back(Ms(Clock::now() - t));
  }
  combined.Print("100,000-posting term * frequent word + word");
  for (int i = 0; i < 30; ++i) {
    // The shortest surnames have four letters (two syllables of two), and substr then returns the
    // whole name.
    std::string p = vocab.surnames[static_cast<size_t>(rng.Below(20000))].substr(0, 5) + "$";
    auto t = Clock::now();
    space.Search(p + "/(100)", next);
    prefix.ms.push_back(Ms(Clock::now() - t));
  }
  prefix.Print("name prefix search (5 letters + $)");

  Stats walk;
  for (int i = 0; i < 50; ++i) {
    auto t = Clock::now();
    space.SeekTerm(vocab.words[static_cast<size_t>(rng.Below(30000))]);
    // One sample covers the seek and all 20 steps, so the printed times are for 21 calls together.
    for (int k = 0; k < 20; ++k) space.NextTerm();
    walk.ms.push_back(Ms(Clock::now() - t));
  }
  walk.Print("dictionary: seek and 20 next terms");

  auto t2 = Clock::now();
  // Each record replaced above was indexed again at once, so the index already agrees with the
  // source and this times a pass that finds nothing new. A failure is printed but does not end the
  // program.
  if (space.UpdateIndexRange(source, 1, 9999999) != 0) std::fprintf(stderr, "%s\n", space.LastError().c_str());
  std::printf("range update of %d unchanged records: %.2f s\n", count, Ms(Clock::now() - t2) / 1000);

  if (!keepFolder) std::filesystem::remove_all(folder);
  return 0;
}
