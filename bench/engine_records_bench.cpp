// Records written and read by MFN per second, for MARC-sized records (about 1,500 bytes in 22
// fields), with bulk writes (option 1) and with durable writes (option 0), and the time of one
// durable write.
//
// usage: engine_records_bench [RECORDS [DURABLE_RECORDS]]   (default 100000 each)
// The databases are made in a temporary folder below $TMPDIR (default /tmp) and removed.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/tyxo.h"

namespace {

using Clock = std::chrono::steady_clock;
using Fields = std::vector<std::pair<int, std::string>>;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// A record shaped like a MARC bibliographic record.
Fields MakeRecord(int i, std::mt19937& rng) {
  // Each call advances the generator held by reference, so two calls with the same n give
  // different text, and one more call anywhere changes every later record.
  auto words = [&](int n) {
    static const char* kWords[] = {"history", "of", "the", "library", "catalogue", "records", "and", "whales",
                                   "sea",     "stories", "a", "study", "in",        "modern",  "times", "press"};
    std::string s;
    for (int k = 0; k < n; ++k) {
      if (k) s += ' ';
      // The 16 matches the length of kWords and must change with it.
      s += kWords[rng() % 16];
    }
    return s;
  };
  Fields f;
  // Starting from 10000000 keeps the number at eight digits for any i below 90,000,000, so the
  // field has the same length in every record.
  f.emplace_back(1, "ocm" + std::to_string(10000000 + i));
  f.emplace_back(3, "OCoLC");
  f.emplace_back(5, "20240101120000.0");
  f.emplace_back(8, "850101s1851    nyu           000 1 eng d");
  f.emplace_back(20, "  ^a978" + std::to_string(1000000000 + i));
  f.emplace_back(40, "  ^aDLC^beng^cDLC^dOCoLC");
  f.emplace_back(50, "00^aPS2384^b.M6 " + std::to_string(1851 + i % 100));
  f.emplace_back(100, "1 ^a" + words(2) + ", ^d1819-1891.");
  f.emplace_back(245, "10^a" + words(6) + " :^b" + words(5) + " /^c" + words(3) + ".");
  f.emplace_back(250, "  ^a2nd ed.");
  f.emplace_back(260, "  ^aNew York :^bHarper & Brothers,^c1851.");
  f.emplace_back(300, "  ^axxiii, 634 p. ;^c20 cm.");
  f.emplace_back(490, "1 ^a" + words(4));
  f.emplace_back(500, "  ^a" + words(40));
  f.emplace_back(504, "  ^aIncludes bibliographical references (p. 600-634) and index.");
  f.emplace_back(520, "  ^a" + words(110));
  // The subject field repeats four times, which brings the record to 22 fields whatever i is; main
  // relies on this fixed count when it prints the fields per record.
  for (int k = 0; k < 4; ++k) f.emplace_back(650, " 0^a" + words(2) + "^v" + words(1) + ".");
  f.emplace_back(700, "1 ^a" + words(2) + ", ^eeditor.");
  f.emplace_back(856, "40^uhttp://example.org/record/" + std::to_string(i));
  return f;
}

// Times of one Run in seconds. writeSeconds includes appendSeconds, and the two read times stay 0
// when Run is called without reading.
struct Result {
  double writeSeconds = 0;
  double appendSeconds = 0;  // before the flush at the end
  double readSeconds = 0;
  double randomReadSeconds = 0;
};

// Creates a new database at base, writes all the records under the given option, then optionally
// reads them back twice, in order and shuffled. A failed create, write or read ends the process,
// so a returned Result covers complete passes only.
Result Run(const std::string& base, const std::vector<Fields>& records, int option, bool read) {
  Result r;
  const int app = TyxoNewApplication();
  const int space = TyxoNewSpace(app);
  TyxoSetMasterFile(space, base);
  if (TyxoCreateMasterFile(space) != 0) {
    std::fprintf(stderr, "cannot create %s: %s\n", base.c_str(), TyxoLastMessage(space).c_str());
    std::exit(1);
  }
  // Set after the master file exists and before the clock starts, so neither creating the database
  // nor switching the option counts as writing time.
  TyxoSetAppOption(app, option);
  auto start = Clock::now();
  for (const auto& rec : records) {
    if (TyxoNewRecord(space, 0) <= 0) std::exit(1);
    for (const auto& [tag, text] : rec) TyxoAddField(space, 0, tag, text);
    if (TyxoWriteRecord(space, 0) != 0) {
      std::fprintf(stderr, "write failed: %s\n", TyxoLastMessage(space).c_str());
      std::exit(1);
    }
  }
  // Taken before the option goes back to 0, since the difference between the two write times is
  // what main prints as the flush.
  r.appendSeconds = Seconds(start);
  TyxoSetAppOption(app, 0);  // the batch's flush counts
  r.writeSeconds = Seconds(start);
  if (read) {
    const int n = static_cast<int>(records.size());
    char buffer[32768];
    long long bytes = 0;
    start = Clock::now();
    // The loop counts on a newly created master file numbering its records from 1 without gaps;
    // another numbering would fail the read and end the run.
    for (int mfn = 1; mfn <= n; ++mfn) {
      if (TyxoReadRecord(space, 0, mfn) != 0) std::exit(1);
      // One field is fetched so that a read also includes getting at its data. The sum of the
      // lengths is checked after both passes, so a run that fetched nothing gives no figures.
      bytes += TyxoGetField(space, 245, 1, buffer, sizeof buffer - 1);
    }
    r.readSeconds = Seconds(start);
    // The order is prepared before the clock restarts. It holds the MFNs 1 to n, each once, and
    // the fixed seed repeats the same shuffle for the same n and library.
    std::vector<int> order(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) order[static_cast<std::size_t>(i)] = i + 1;
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    start = Clock::now();
    for (int mfn : order) {
      if (TyxoReadRecord(space, 0, mfn) != 0) std::exit(1);
      bytes += TyxoGetField(space, 245, 1, buffer, sizeof buffer - 1);
    }
    r.randomReadSeconds = Seconds(start);
    if (bytes == 0) std::exit(1);
  }
  TyxoDeleteSpace(space);
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int durableN = argc > 2 ? std::atoi(argv[2]) : 100000;
  // An empty TMPDIR counts as unset.
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/tyxo-bench-XXXXXX";
  // mkdtemp replaces the six X characters inside the string itself, so folder holds the real name
  // from here on.
  if (!mkdtemp(folder.data())) return 1;

  std::mt19937 rng(42);
  std::vector<Fields> records;
  records.reserve(static_cast<std::size_t>(std::max(n, durableN)));
  long long bytes = 0;
  // Enough records are made for the larger run, and both runs take theirs from the front: with
  // 1000 and 200, 1000 are made and the durable run writes the first 200 of them.
  for (int i = 0; i < std::max(n, durableN); ++i) {
    records.push_back(MakeRecord(i, rng));
    for (const auto& f : records.back()) bytes += static_cast<long long>(f.second.size());
  }
  std::printf("records: %d bulk, %d durable; %.0f bytes of field data and %zu fields a record on average\n", n,
              durableN, double(bytes) / double(records.size()), records[0].size());

  // The copy is made outside Run, so it is not part of any measured time.
  const std::vector<Fields> bulk(records.begin(), records.begin() + n);
  const Result b = Run(folder + "/bulk", bulk, 1, true);
  std::printf("option 1: written %10.0f records/s (%.2f s, of which %.2f s the flush at the end)\n",
              n / b.writeSeconds, b.writeSeconds, b.writeSeconds - b.appendSeconds);
  std::printf("          read    %10.0f records/s by MFN in order, %.0f records/s in random order\n",
              n / b.readSeconds, n / b.randomReadSeconds);

  const std::vector<Fields> durable(records.begin(), records.begin() + durableN);
  const Result d = Run(folder + "/durable", durable, 0, true);
  // The time for one write is the whole write time shared out over the records, in milliseconds:
  // 100,000 records in 50 s give 0.500 ms. It includes building each record with TyxoNewRecord and
  // TyxoAddField.
  std::printf("durable:  written %10.0f records/s (%.2f s); one durable write takes %.3f ms\n",
              durableN / d.writeSeconds, d.writeSeconds, 1000.0 * d.writeSeconds / durableN);
  std::printf("          read    %10.0f records/s by MFN in order, %.0f records/s in random order\n",
              durableN / d.readSeconds, durableN / d.randomReadSeconds);

  std::filesystem::remove_all(folder);
  TyxoDeleteApplication(TyxoNewApplication());
  return 0;
}
