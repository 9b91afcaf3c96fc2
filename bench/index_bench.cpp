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

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The caller supplies the start value, which must not be 0, or every number would be 0. One
// generator serves the vocabulary, the records, the updates and the choice of searches, so an
// extra draw anywhere changes all that follows.
struct Rng {
  std::uint64_t s;
  std::uint64_t Next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return s;
  }
  // The remainder is taken on the unsigned value before the cast, so the result is 0 to n - 1 and
  // never negative.
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  // Skewed towards small values, as word and name frequencies are.
  int Skewed(int n) {
    double u = static_cast<double>(Next() % 1000000) / 1000000.0;
    // Cubing u pushes the draws towards 0: for n = 20000, u = 0.5 gives 2500, so half of all draws
    // fall in the first eighth of the range. The min keeps the result a valid index at the upper
    // end.
    return std::min(n - 1, static_cast<int>(n * u * u * u));
  }
};

std::string Word(Rng& r) {
  static const char* syll[] = {"ka", "lo", "mi", "ne", "ru", "sa", "ti", "vo", "ber", "dan", "gor", "hel",
                               "jun", "mar", "pol", "ster", "wen", "tra", "qui", "zel"};
  std::string w;
  int n = 2 + r.Below(3);
  for (int i = 0; i < n; ++i) w += syll[r.Below(20)];
  return w;
}

// The lists that the records draw from. With Skewed a low position means a frequent entry, so
// position acts as rank. The list sizes are repeated as plain numbers where the lists are used and
// must change together. Entries may occur twice, as Word does not check for repeats.
struct Vocab {
  std::vector<std::string> words, surnames, forenames, subjects, subdivisions, places, publishers;
  explicit Vocab(Rng& r) {
    for (int i = 0; i < 30000; ++i) words.push_back(Word(r));
    for (int i = 0; i < 20000; ++i) {
      std::string s = Word(r);
      // Every syllable starts with a lower-case ASCII letter, and its capital lies 32 below it: k
      // is 107, K is 75.
      s[0] = static_cast<char>(s[0] - 32);
      surnames.push_back(s);
    }
    for (int i = 0; i < 800; ++i) {
      std::string s = Word(r);
      s[0] = static_cast<char>(s[0] - 32);
      forenames.push_back(s);
    }
    for (int i = 0; i < 5000; ++i) {
      std::string s = Word(r) + " " + Word(r);
      s[0] = static_cast<char>(s[0] - 32);
      subjects.push_back(s);
    }
    for (const char* d : {"History", "Fiction", "Juvenile literature", "Biography", "Congresses", "Periodicals"})
      subdivisions.push_back(d);
    // Places and publishers are taken from the surnames, which must be filled first. The highest
    // positions used are 299 * 7 = 2093 and 1999 * 3 + 1 = 5998, well inside the 20000.
    for (int i = 0; i < 300; ++i) places.push_back(surnames[static_cast<size_t>(i * 7)]);
    for (int i = 0; i < 2000; ++i) publishers.push_back(surnames[static_cast<size_t>(i * 3 + 1)] + " Press");
  }
};

// Used twice: Words mixes these into the text, and main writes them to the stop-word file, so the
// indexed text does contain words that the index is told to skip.
const char* kStop[] = {"the", "of", "and", "a", "an", "in", "on", "to", "for", "with"};

std::string Name(Rng& r, const Vocab& v) {
  return "1 ^a" + v.surnames[static_cast<size_t>(r.Skewed(20000))] + ", " +
         v.forenames[static_cast<size_t>(r.Skewed(800))] + ",^d" + std::to_string(1850 + r.Below(150)) + "-";
}

std::string Words(Rng& r, const Vocab& v, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) {
    if (i) s += ' ';
    // About one word in five is a stop word; the others are drawn with a preference for the front
    // of the vocabulary.
    s += r.Below(5) == 0 ? kStop[r.Below(10)] : v.words[static_cast<size_t>(r.Skewed(30000))];
  }
  return s;
}

// Draws new content at each call but does not set rec.mfn, which the caller has to do. Fields 1
// and 20 and the large-type heading depend on mfn alone, so they survive an update that replaces
// the rest of the record.
tyxo::Record MakeRecord(int mfn, Rng& r, const Vocab& v) {
  tyxo::Record rec;
  char id[32];
  std::snprintf(id, sizeof id, "qv%09d", mfn);
  rec.fields.push_back({1, id});
  rec.fields.push_back({5, "20240101120000.0"});
  rec.fields.push_back({8, "240101s" + std::to_string(1900 + r.Below(124)) + "    xx a     b    001 0 eng d"});
  // The number differs for each mfn: 1 gives 978 followed by 0000000010. The rare-term search
  // below builds the same number again, so the two expressions must stay alike.
  std::snprintf(id, sizeof id, "  ^a978%010d", mfn * 7 + 3);
  rec.fields.push_back({20, id});
  rec.fields.push_back({40, "  ^aQVL^beng^cQVL"});
  rec.fields.push_back({100, Name(r, v)});
  std::string title = "10^a" + Words(r, v, 3 + r.Below(6)) + " :^b" + Words(r, v, 2 + r.Below(5)) + " /^cby " +
                      v.forenames[static_cast<size_t>(r.Skewed(800))] + " " +
                      v.surnames[static_cast<size_t>(r.Skewed(20000))] + ".";
  rec.fields.push_back({245, title});
  rec.fields.push_back({260, "  ^a" + v.places[static_cast<size_t>(r.Skewed(300))] + " :^b" +
                                 v.publishers[static_cast<size_t>(r.Skewed(2000))] + ",^c" +
                                 std::to_string(1900 + r.Below(124)) + "."});
  rec.fields.push_back({300, "  ^a" + std::to_string(50 + r.Below(900)) + " p. :^bill. ;^c24 cm."});
  rec.fields.push_back({500, "  ^a" + Words(r, v, 8 + r.Below(10)) + "."});
  int subjects = 1 + r.Below(3);
  for (int i = 0; i < subjects; ++i) {
    std::string s = " 0^a" + v.subjects[static_cast<size_t>(r.Skewed(5000))];
    if (r.Below(2)) s += "^x" + v.subdivisions[static_cast<size_t>(r.Below(6))];
    rec.fields.push_back({650, s});
  }
  if (mfn % 10 == 0) rec.fields.push_back({650, " 0^aLarge type books"});  // 100,000 postings
  for (int i = r.Below(3); i > 0; --i) rec.fields.push_back({700, Name(r, v)});
  return rec;
}

// Read-only records in a vector: lock-free reads, as the master file's reads by MFN are.
class VectorSource : public tyxo::ix::RecordSource {
 public:
  std::vector<tyxo::Record> records;  // index mfn - 1
  // One past the last MFN, since the record with MFN m sits at position m - 1.
  int NextMfn() override { return static_cast<int>(records.size()) + 1; }
  int Read(int mfn, tyxo::Record& out) override {
    // The range is checked before the vector is touched, so an MFN of 0 or one past the end gives
    // a return code and leaves out as it was. A deleted record is still copied to out before its
    // code is returned.
    if (mfn < 1 || mfn > static_cast<int>(records.size())) return tyxo::ix::kNoSuchMfn;
    out = records[static_cast<size_t>(mfn - 1)];
    return out.deleted ? tyxo::ix::kDeleted : 0;
  }
};

struct Stats {
  // Collects one time per run in milliseconds. Print sorts them in place and needs at least one;
  // with 200 runs the median is entry 100 and p90 is entry 180.
  std::vector<double> ms;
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
  for (int i = 1; i < argc; ++i) {
    // The switch may stand anywhere; what remains is taken by position, so a folder can be given
    // only after a record count.
    if (std::string(argv[i]) == "--stand-in-formats") {
      standIn = true;
    } else {
      args.push_back(argv[i]);
    }
  }
  const int count = !args.empty() ? std::atoi(args[0].c_str()) : 1000000;
  // A folder named by the user is kept at the end with its index; the temporary one is removed.
  const bool keepFolder = args.size() > 1;
  std::string folder = keepFolder ? args[1] : (std::filesystem::temp_directory_path() / ("index_bench_" + std::to_string(::getpid()))).string();
  std::filesystem::create_directories(folder);
  const std::string base = folder + "/bench";
  {
    // The two streams live in a block of their own, so they are closed and their contents written
    // out before the index opens the files.
    std::ofstream fst(base + ".fst", std::ios::binary);
    // Field 650 is used by two lines, once whole under 650 and once with technique 4 under 653, so
    // headings and single words get different identifiers.
    fst << "1 0 v1\r\n20 0 v20^a\r\n100 0 v100^a,v700^a\r\n245 4 v245\r\n260 0 v260^b\r\n"
           "650 0 v650^a\r\n653 4 v650\r\n";
    std::ofstream stw(base + ".stw", std::ios::binary);
    for (const char* w : kStop) stw << w << "\r\n";
  }

  auto t0 = Clock::now();
  Rng rng{0x9E3779B97F4A7C15ull};
  Vocab vocab(rng);
  VectorSource source;
  source.records.reserve(static_cast<size_t>(count));
  for (int mfn = 1; mfn <= count; ++mfn) {
    source.records.push_back(MakeRecord(mfn, rng, vocab));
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
  // The upper limit lies far beyond the default count, so the range takes in every record without
  // depending on count.
  if (int rc = space.ReindexRange(source, 1, 9999999); rc != 0) {
    std::fprintf(stderr, "reindex failed (%d): %s\n", rc, space.LastError().c_str());
    return 1;
  }
  double secs = Ms(Clock::now() - t1) / 1000;
  cpu_set_t cpus;
  // Counts the CPUs this process is allowed to run on, which can be fewer than the machine has;
  // the indexing rate is to be read against that number.
  sched_getaffinity(0, sizeof cpus, &cpus);
  std::printf("full index: %d records in %.2f s = %.0f records/s (%u threads on %d CPUs); file %.0f MB\n", count,
              secs, count / secs, std::thread::hardware_concurrency(), CPU_COUNT(&cpus),
              static_cast<double>(std::filesystem::file_size(base + ".ix")) / 1e6);
  const int next = source.NextMfn();

  // A one-record update: a record gets new content and is indexed again; back to back, and
  // paced as saves from a few windows would come (20 a second).
  for (int pause : {0, 50}) {
    Stats update;
    for (int i = 0; i < (pause ? 200 : 1000); ++i) {
      int mfn = 1 + rng.Below(count);
      tyxo::Record rec = MakeRecord(mfn, rng, vocab);
      rec.mfn = mfn;
      // The new content is in place before the clock starts, so only IndexRecord is measured. The
      // number of records stays the same, and next remains valid for the searches.
      source.records[static_cast<size_t>(mfn - 1)] = rec;
      auto t = Clock::now();
      if (space.IndexRecord(source, mfn) != 0) {
        std::fprintf(stderr, "update failed: %s\n", space.LastError().c_str());
        return 1;
      }
      // The time is taken before the pause, so sleeping never counts as update time.
      update.ms.push_back(Ms(Clock::now() - t));
      if (pause) std::this_thread::sleep_for(std::chrono::milliseconds(pause));
    }
    update.Print(pause ? "one-record update, 50 ms apart" : "one-record update, back to back");
    std::printf("%-44s %zu of %zu\n", "  of them over 10 ms",
                static_cast<size_t>(std::count_if(update.ms.begin(), update.ms.end(), [](double m) { return m > 10; })),
                update.ms.size());
  }
  // Waits for checkpoint work left over from the updates, so that it does not disturb the search
  // times.
  tyxo::ix::WaitForCheckpoints();

  Stats rare, big, combined, prefix;
  for (int i = 0; i < 200; ++i) {
    char isbn[32];
    int mfn = 1 + rng.Below(count);
    std::snprintf(isbn, sizeof isbn, "978%010d", mfn * 7 + 3);
    auto t = Clock::now();
    int n = space.Search(isbn, next);
    rare.ms.push_back(Ms(Clock::now() - t));
    // Exactly one hit is expected, because each number belongs to one MFN and the updates have
    // kept it.
    if (n != 1) std::fprintf(stderr, "rare term %s: %d hits\n", isbn, n);
  }
  rare.Print("rare-term search (one ISBN)");
  int bigHits = 0;
  for (int i = 0; i < 30; ++i) {
    auto t = Clock::now();
    bigHits = space.Search("large type books", next);
    big.ms.push_back(Ms(Clock::now() - t));
  }
  // The 100,000 in the label holds for the default count; with 50,000 records the heading is in
  // 5,000 of them, and the hits printed show the real number.
  big.Print(("100,000-posting term (" + std::to_string(bigHits) + " hits)").c_str());
  for (int i = 0; i < 30; ++i) {
    // The first 50 of the 30000 words are the most frequent: Skewed picks one of them in about 12
    // of 100 draws, as the cube root of 50 / 30000 is about 0.12.
    std::string w = vocab.words[static_cast<size_t>(rng.Below(50))];
    auto t = Clock::now();
    space.Search("large type books * " + w + " + " + vocab.words[static_cast<size_t>(rng.Below(2000))], next);
    combined.ms.push_back(Ms(Clock::now() - t));
  }
  combined.Print("100,000-posting term * frequent word + word");
  for (int i = 0; i < 30; ++i) {
    // Names are drawn evenly here, so rare ones come up as often as frequent ones. A surname of
    // only four letters is used whole, since substr stops at the end of the string.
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
    // Each time covers one seek and twenty steps together, not a single step.
    for (int k = 0; k < 20; ++k) space.NextTerm();
    walk.ms.push_back(Ms(Clock::now() - t));
  }
  walk.Print("dictionary: seek and 20 next terms");

  auto t2 = Clock::now();
  // The index already matches the records after the updates above, so this measures a pass that
  // finds nothing new. A failure is reported but does not stop the program, and the time is
  // printed all the same.
  if (space.UpdateIndexRange(source, 1, 9999999) != 0) std::fprintf(stderr, "%s\n", space.LastError().c_str());
  std::printf("range update of %d unchanged records: %.2f s\n", count, Ms(Clock::now() - t2) / 1000);

  if (!keepFolder) std::filesystem::remove_all(folder);
  return 0;
}
