/*
 * Hashes by feeding 64-bit words one by one into a running state, together with their count, and
 * scrambling the state once more for the digest.
 */
#include "engine/index/content_hash.h"

#include <cstring>

namespace tyxo::ix {
namespace {

std::uint64_t Fmix(std::uint64_t k) {
  k ^= k >> 33;
  k *= 0xFF51AFD7ED558CCDull;
  k ^= k >> 33;
  k *= 0xC4CEB9FE1A85EC53ull;
  k ^= k >> 33;
  return k;
}

}  // namespace

void Hasher::Mix(std::uint64_t w) {
  h_ ^= Fmix(w + 0x9E3779B97F4A7C15ull * ++n_);
  h_ = (h_ << 27 | h_ >> 37) * 0x9E3779B97F4A7C15ull + 0x52DCE729ull;
}

Hasher& Hasher::Add(std::string_view bytes) {
  // The length goes first, so that "ab" then "c" differs from "a" then "bc", and zero padding in
  // the last word cannot be mistaken for data.
  Mix(bytes.size());
  size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t w;
    std::memcpy(&w, bytes.data() + i, 8);
    Mix(w);
  }
  if (i < bytes.size()) {
    std::uint64_t w = 0;
    std::memcpy(&w, bytes.data() + i, bytes.size() - i);
    Mix(w);
  }
  return *this;
}

Hasher& Hasher::Add(std::uint64_t value) {
  Mix(value);
  return *this;
}

std::uint64_t Hasher::Digest() const { return Fmix(h_ ^ n_); }

std::uint64_t RecordHash(const Record& record, std::uint64_t buildHash) {
  Hasher h(buildHash);
  h.Add(record.fields.size());
  for (const Field& f : record.fields) h.Add(static_cast<std::uint64_t>(f.tag)).Add(f.data);
  return h.Digest();
}

}  // namespace tyxo::ix
