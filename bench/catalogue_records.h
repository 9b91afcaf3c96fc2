/*
 * Makes up records by drawing from one random generator: a Vocab fills its word lists from an Rng,
 * then MakeRecord draws from an Rng again to pick out of those lists, partly through Name and
 * Words. The randomness lives in the Rng's state, which each draw advances, so the order of calls
 * is part of the result. The Vocab has to exist before the first record, and one draw more or less
 * shifts all that follow.
 */
#pragma once
// Generated MARC-like catalogue records for the benchmarks: about 13 fields and 520 bytes a
// record, words and names skewed as real frequencies are, one subject on every tenth record
// (100,000 postings at 1,000,000 records). The same seed gives the same records.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/record.h"

namespace benchdata {

// The index definition the benchmarks build: identifiers, names, title words, publishers and
// subjects as headings and as words.
inline constexpr const char* kIndexDefinition =
    "1 0 v1\r\n20 0 v20^a\r\n100 0 v100^a,v700^a\r\n245 4 v245\r\n260 0 v260^b\r\n650 0 v650^a\r\n653 4 v650\r\n";

// A xorshift generator. The seed must not be zero: shifts and exclusive-ors of 0 give 0, so the
// state would never leave it.
struct Rng {
  std::uint64_t s;
  std::uint64_t Next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return s;
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  // Skewed towards small values, as word and name frequencies are.
  int Skewed(int n) {
    // u lies in [0, 1) and is cubed, so about half the draws land in the first eighth of the
    // range: with n = 30000, u = 0.5 gives 3750.
    double u = static_cast<double>(Next() % 1000000) / 1000000.0;
    return std::min(n - 1, static_cast<int>(n * u * u * u));
  }
};

inline std::string Word(Rng& r) {
  static const char* syll[] = {"ka", "lo", "mi", "ne", "ru", "sa", "ti", "vo", "ber", "dan", "gor", "hel",
                               "jun", "mar", "pol", "ster", "wen", "tra", "qui", "zel"};
  std::string w;
  int n = 2 + r.Below(3);
  for (int i = 0; i < n; ++i) w += syll[r.Below(20)];
  return w;
}

// The list sizes are repeated as plain numbers where Name, Words and MakeRecord pick an index, so
// a list made shorter here needs the same change there.
struct Vocab {
  std::vector<std::string> words, surnames, forenames, subjects, subdivisions, places, publishers;
  explicit Vocab(Rng& r) {
    for (int i = 0; i < 30000; ++i) words.push_back(Word(r));
    for (int i = 0; i < 20000; ++i) {
      std::string s = Word(r);
      // Syllables start with a lower-case ASCII letter, so taking off 32 gives the capital: 'k'
      // (107) becomes 'K' (75).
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
    // Places and publishers are taken from the surnames, which must be filled first; the highest
    // indexes are 299 * 7 = 2093 and 1999 * 3 + 1 = 5998, both below 20000.
    for (int i = 0; i < 300; ++i) places.push_back(surnames[static_cast<size_t>(i * 7)]);
    for (int i = 0; i < 2000; ++i) publishers.push_back(surnames[static_cast<size_t>(i * 3 + 1)] + " Press");
  }
};

// Used both for the stop word file and by Words, which picks one of these ten for about every
// fifth word.
inline const char* const kStop[] = {"the", "of", "and", "a", "an", "in", "on", "to", "for", "with"};

inline std::string Name(Rng& r, const Vocab& v) {
  return "1 ^a" + v.surnames[static_cast<size_t>(r.Skewed(20000))] + ", " +
         v.forenames[static_cast<size_t>(r.Skewed(800))] + ",^d" + std::to_string(1850 + r.Below(150)) + "-";
}

inline std::string Words(Rng& r, const Vocab& v, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) {
    if (i) s += ' ';
    s += r.Below(5) == 0 ? kStop[r.Below(10)] : v.words[static_cast<size_t>(r.Skewed(30000))];
  }
  return s;
}

inline tyxo::Record MakeRecord(int mfn, Rng& r, const Vocab& v) {
  tyxo::Record rec;
  char id[32];
  std::snprintf(id, sizeof id, "qv%09d", mfn);
  rec.fields.push_back({1, id});
  rec.fields.push_back({5, "20240101120000.0"});
  rec.fields.push_back({8, "240101s" + std::to_string(1900 + r.Below(124)) + "    xx a     b    001 0 eng d"});
  // Differs for each MFN and draws nothing: MFN 12 gives 9780000000087. index_bench.cpp computes
  // the same number to search for it, so the two must change together.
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
  // Depends on the MFN alone, so the number of records with this heading is known beforehand.
  if (mfn % 10 == 0) rec.fields.push_back({650, " 0^aLarge type books"});  // 100,000 postings
  for (int i = r.Below(3); i > 0; --i) rec.fields.push_back({700, Name(r, v)});
  return rec;
}

}  // namespace benchdata
