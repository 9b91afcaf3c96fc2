#pragma once
// Reads the unsigned LEB128 varints of the packed forms (posting_codec.h, compact_codec.h).
#include <cstdint>
#include <string_view>

namespace tyxo::ix {

struct VarintReader {
  const unsigned char* p;
  const unsigned char* end;

  explicit VarintReader(std::string_view data)
      : p(reinterpret_cast<const unsigned char*>(data.data())), end(p + data.size()) {}

  // False when the data ends inside the varint or it is longer than 64 bits.
  bool Varint(std::uint64_t& v) {
    v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (p == end) return false;
      unsigned char b = *p++;
      v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) return true;
    }
    return false;
  }
  // A varint that must fit an int.
  bool Int(int& v) {
    std::uint64_t u;
    if (!Varint(u) || u > 0x7FFFFFFF) return false;
    v = static_cast<int>(u);
    return true;
  }
  bool AtEnd() const { return p == end; }
};

}  // namespace tyxo::ix
