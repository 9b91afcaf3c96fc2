#pragma once
// Small builders of MARC test data, independent of the code under test.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/record.h"

namespace marcfix {

struct IsoField {
  std::string tag;   // three characters as they go into the directory
  std::string data;  // without the field terminator
};

// A well-formed ISO 2709 record: the leader's positions 0-4 and 12-16 are filled in; `order`
// (when given) is the order in which the fields are stored in the data area, the directory
// keeping the order of `fields`. No record terminator unless asked.
inline std::string Iso(std::string leader, const std::vector<IsoField>& fields,
                       std::vector<std::size_t> order = {}, bool terminator = false) {
  if (order.empty())
    for (std::size_t i = 0; i < fields.size(); ++i) order.push_back(i);
  std::vector<std::size_t> start(fields.size());
  std::string data;
  for (std::size_t i : order) {
    start[i] = data.size();
    data += fields[i].data + '\x1E';
  }
  std::string directory;
  char entry[32];
  for (std::size_t i = 0; i < fields.size(); ++i) {
    std::snprintf(entry, sizeof entry, "%04zu%05zu", fields[i].data.size() + 1, start[i]);
    directory += fields[i].tag + entry;
  }
  leader.resize(24, ' ');
  std::snprintf(entry, sizeof entry, "%05zu", 24 + directory.size() + 1 + data.size() + 1);
  leader.replace(0, 5, entry);
  std::snprintf(entry, sizeof entry, "%05zu", 24 + directory.size() + 1);
  leader.replace(12, 5, entry);
  return leader + directory + '\x1E' + data + (terminator ? "\x1D" : "");
}

constexpr const char* kLeader = "00000nam a2200000 a 4500";

// A record in memory from (tag, content) pairs.
inline tyxo::Record Rec(const std::vector<std::pair<int, std::string>>& fields) {
  tyxo::Record r;
  for (const auto& [tag, data] : fields) r.fields.push_back({tag, data});
  return r;
}

// A copy of `bytes` in a heap block of exactly that size, so that a sanitizer build sees any
// read past its end.
class ExactBuffer {
 public:
  explicit ExactBuffer(std::string_view bytes)
      : size_(bytes.size()), data_(new char[bytes.empty() ? 1 : bytes.size()]) {
    if (!bytes.empty()) std::copy(bytes.begin(), bytes.end(), data_.get());
  }
  std::string_view View() const { return {data_.get(), size_}; }

 private:
  std::size_t size_;
  std::unique_ptr<char[]> data_;
};

}  // namespace marcfix

#include <random>

namespace marcfix {

// A record in tag order of the kind a catalogue exchanges: control fields, then data fields with
// indicators and subfields, text in Windows-1252 (letters, digits, punctuation, "#", accented
// letters, the euro sign and curly quotes), never "^", "<" or ">", which the tagged text form
// cannot carry through, and "#" only in the text of data fields.
struct RandomRecord {
  std::string leader;
  std::vector<IsoField> fields;
};

inline RandomRecord MakeRandomRecord(std::mt19937& rng) {
  auto pick = [&](std::string_view from) { return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(rng)]; };
  auto number = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  static constexpr std::string_view kText =
      "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789 .,;:-/()[]'\"&#$%*+=?!@"
      "\xE9\xE8\xFC\xF6\xE4\xE7\xF1\xC9\xDF\x80\x93\x94\x96\xA9";
  auto text = [&](int lo, int hi) {
    std::string s;
    for (int i = number(lo, hi); i > 0; --i) s += pick(kText);
    return s;
  };
  // "#" stands for a blank in control fields, so they never hold one.
  auto fixedText = [&](int lo, int hi) {
    std::string s = text(lo, hi);
    for (char& c : s) c = c == '#' ? ' ' : c;
    return s;
  };
  RandomRecord r;
  r.leader = "00000nam a2200000 a 4500";
  r.leader[5] = pick("acdnp");
  r.leader[6] = pick("acdefgijkmt");
  r.leader[7] = pick("abcdims");
  r.leader[8] = pick(" a");
  r.leader[9] = pick(" a");
  r.leader[17] = pick(" 1234578uz");
  r.leader[18] = pick(" aciu");
  r.leader[19] = pick(" abc");
  r.fields.push_back({"001", "q" + std::to_string(number(1, 9999999))});
  r.fields.push_back({"005", "20240101" + std::to_string(number(100000, 235959)) + ".0"});
  r.fields.push_back({"008", "240101s2024    xx " + fixedText(10, 22)});
  int tag = 10;
  const int dataFields = number(1, 25);
  for (int i = 0; i < dataFields; ++i) {
    tag += number(0, 60);
    if (tag > 999) break;
    char t[16];
    std::snprintf(t, sizeof t, "%03d", tag);
    std::string data{pick(" 0123"), pick(" 0124")};
    for (int s = number(1, 5); s > 0; --s) data += std::string("\x1F") + pick("abcdefxyz0123456") + text(1, 60);
    r.fields.push_back({t, data});
  }
  return r;
}

// Records for round trips: two fixed ones (the leader alone with 001; a book with blanks, "#" in
// text, curly quotes and the euro sign), then `count` random ones from `seed`.
inline std::vector<std::string> RoundTripRecords(unsigned seed, int count) {
  std::vector<std::string> records = {
      Iso(kLeader, {{"001", "ocm00001"}}),
      Iso("00000cam  2200000 i 4500",
          {{"001", "x"},
           {"008", "850101s1985    nyu           000 0 eng  "},
           {"020", "  \x1F" "a0123456789"},
           {"245", "10\x1F" "aC# programming :\x1F" "bthe \x93hard\x94 way /\x1F" "cM\xFCller."},
           {"500", "  \x1F" "aPrice \x80 5 # 6."},
           {"500", "  \x1F" "aSecond note."},
           {"650", " 0\x1F" "aProgramming."}}),
  };
  std::mt19937 rng(seed);
  for (int i = 0; i < count; ++i) {
    const RandomRecord r = MakeRandomRecord(rng);
    records.push_back(Iso(r.leader, r.fields));
  }
  return records;
}

}  // namespace marcfix
