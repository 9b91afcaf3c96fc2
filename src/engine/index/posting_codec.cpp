/*
 * Packs postings and sorted term lists into strings of varints and unpacks them again. Postings
 * store the MFN as a step from the one before, terms the length of the prefix shared with the one
 * before, so both can only be read from the start. The decoders append to `out` and return false
 * on malformed data, possibly after adding some entries.
 */
#include "engine/index/posting_codec.h"

#include <algorithm>

#include "engine/index/varint_reader.h"

namespace tyxo::ix {
// Seven bits per byte, lowest first, with the high bit set on all but the last: 300 becomes AC 02.
void AppendVarint(std::string& out, std::uint64_t value) {
  while (value >= 0x80) {
    out.push_back(static_cast<char>((value & 0x7F) | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<char>(value));
}

std::string EncodeBlock(std::span<const Posting> postings) {
  std::string out;
  out.reserve(postings.size() * 5);
  int prev = 0;
  for (const Posting& p : postings) {
    // MFNs must not fall, or the cast would turn the negative step into a huge value. MFNs 5, 5, 9
    // are stored as 5, 0, 4.
    AppendVarint(out, static_cast<std::uint64_t>(p.mfn - prev));
    AppendVarint(out, static_cast<std::uint64_t>(p.id));
    AppendVarint(out, static_cast<std::uint64_t>(p.occ));
    AppendVarint(out, static_cast<std::uint64_t>(p.seq));
    prev = p.mfn;
  }
  return out;
}

bool DecodeBlock(std::string_view data, std::vector<Posting>& out) {
  VarintReader r(data);
  // Wider than int, so the sum can be checked before it is narrowed.
  long long mfn = 0;
  while (!r.AtEnd()) {
    int delta;
    Posting p;
    if (!r.Int(delta) || !r.Int(p.id) || !r.Int(p.occ) || !r.Int(p.seq)) return false;
    mfn += delta;
    if (mfn > 0x7FFFFFFF) return false;
    p.mfn = static_cast<int>(mfn);
    out.push_back(p);
  }
  return true;
}

bool DecodeBlockMfns(std::string_view data, std::span<const int> ids, std::vector<int>& out) {
  VarintReader r(data);
  long long mfn = 0;
  int last = -1;
  while (!r.AtEnd()) {
    int delta, id, occ, seq;
    if (!r.Int(delta) || !r.Int(id) || !r.Int(occ) || !r.Int(seq)) return false;
    mfn += delta;
    if (mfn > 0x7FFFFFFF) return false;
    // `last` is set only for an accepted posting, so an MFN whose first posting has another id can
    // still match by a later one. `ids` must be sorted; empty accepts every id.
    if (mfn == last) continue;
    if (!ids.empty() && !std::binary_search(ids.begin(), ids.end(), id)) continue;
    last = static_cast<int>(mfn);
    out.push_back(last);
  }
  return true;
}

std::string EncodeTermList(std::span<const std::string> sortedTerms) {
  std::string out;
  const std::string* prev = nullptr;
  for (const std::string& t : sortedTerms) {
    size_t shared = 0;
    if (prev)
      while (shared < t.size() && shared < prev->size() && t[shared] == (*prev)[shared]) ++shared;
    // The terms car, cart, cat become (0, 3, car), (3, 1, t), (2, 1, t).
    AppendVarint(out, shared);
    AppendVarint(out, t.size() - shared);
    out.append(t, shared);
    prev = &t;
  }
  return out;
}

bool DecodeTermList(std::string_view data, std::vector<std::string>& out) {
  VarintReader r(data);
  std::string prev;
  while (!r.AtEnd()) {
    std::uint64_t shared, rest;
    // A prefix longer than the previous term would be padded by resize, and a rest beyond the data
    // would read past its end.
    if (!r.Varint(shared) || !r.Varint(rest) || shared > prev.size() ||
        rest > static_cast<std::uint64_t>(r.end - r.p))
      return false;
    prev.resize(shared);
    prev.append(reinterpret_cast<const char*>(r.p), rest);
    r.p += rest;
    out.push_back(prev);
  }
  return true;
}

}  // namespace tyxo::ix
