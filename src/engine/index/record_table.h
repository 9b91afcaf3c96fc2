#pragma once
// Internal to src/engine: the records table of the inverted file: for every indexed MFN, the hash
// of the record as last indexed and its packed term list (what a one-record update must take away).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/index/sqlite_db.h"

namespace tyxo::ix {

class RecordTable {
 public:
  explicit RecordTable(Connection& sql) : sql_(sql) {}

  struct Entry {
    std::uint64_t hash = 0;
    std::string terms;  // EncodeTermList
  };
  std::optional<Entry> Get(int mfn);
  void Put(int mfn, std::uint64_t hash, std::string_view terms);
  void Delete(int mfn);
  // (MFN, hash) of the indexed records from..to, ascending.
  std::vector<std::pair<int, std::uint64_t>> Hashes(int from, int to);

 private:
  Connection& sql_;
};

}  // namespace tyxo::ix
