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
