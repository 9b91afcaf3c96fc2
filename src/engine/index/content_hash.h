#pragma once
// Internal to src/engine: a stable 64-bit hash (not cryptographic): of records as indexed, and of
// what the index was built with. Stored in the inverted file, so it must never change between
// versions.
#include <cstdint>
#include <string_view>

#include "engine/record.h"

namespace tyxo::ix {

class Hasher {
 public:
  explicit Hasher(std::uint64_t seed = 0) : h_(seed ^ 0x243F6A8885A308D3ull) {}
  Hasher& Add(std::string_view bytes);
  Hasher& Add(std::uint64_t value);
  std::uint64_t Digest() const;

 private:
  void Mix(std::uint64_t w);
  std::uint64_t h_;
  std::uint64_t n_ = 0;
};

// The record's fields (tags and contents in record order), combined with the hash of what the
// index is built with (definition, stop words, character tables), so that a change of any of
// these makes the record count as changed.
std::uint64_t RecordHash(const Record& record, std::uint64_t buildHash);

}  // namespace tyxo::ix
