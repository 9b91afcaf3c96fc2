/*
 * Packs postings and a record's term references into varints of differences, and unpacks them. One
 * template walks a posting block for all three of its readers, which differ in what their callback
 * does with a posting. Decoding needs the base the block was encoded with, since MFNs are stored
 * relative to it. Output is appended during the walk, so a false result can leave entries from
 * before the damage.
 */
#include "engine/index/compact_codec.h"

#include <algorithm>

#include "engine/index/varint_reader.h"

namespace tyxo::ix {
namespace {

// Largest value of the three-bit occurrence field, used as an escape: sequence 5 with occurrence 9
// is stored as 5 * 8 + 7 = 47, then 2.
constexpr int kOccInline = 7;

// Calls fn(posting) for each posting; false when the data is damaged.
template <typename Fn>
bool ForEachPosting(std::string_view data, int first, Fn&& fn) {
  VarintReader r(data);
  std::uint64_t mfn = static_cast<std::uint64_t>(first < 0 ? 0 : first);
  std::uint64_t id = 0;
  while (!r.AtEnd()) {
    std::uint64_t head, packed;
    if (!r.Varint(head)) return false;
    mfn += head >> 1;
    // With the low bit clear, id keeps the previous posting's value.
    if ((head & 1) && !r.Varint(id)) return false;
    if (!r.Varint(packed)) return false;
    std::uint64_t occ = packed & 7, seq = packed >> 3;
    if (occ == kOccInline) {
      std::uint64_t more;
      if (!r.Varint(more)) return false;
      occ += more;
    }
    // Checked before the casts, so each value fits a non-negative int.
    if (mfn > 0x7FFFFFFF || id > 0x7FFFFFFF || occ > 0x7FFFFFFF || seq > 0x7FFFFFFF) return false;
    fn(Posting{static_cast<int>(mfn), static_cast<int>(id), static_cast<int>(occ), static_cast<int>(seq)});
  }
  return true;
}

}  // namespace

std::string EncodeCompactBlock(std::span<const Posting> postings, int base) {
  std::string out;
  out.reserve(postings.size() * 3);
  int prevMfn = base;
  int prevId = -1;
  for (const Posting& p : postings) {
    const bool newId = p.id != prevId;
    // Postings must ascend by MFN from base, or the difference turns negative and wraps. From 10
    // to 12 with a new id gives 2 * 2 + 1 = 5.
    AppendVarint(out, static_cast<std::uint64_t>(p.mfn - prevMfn) * 2 + (newId ? 1 : 0));
    if (newId) AppendVarint(out, static_cast<std::uint64_t>(p.id));
    const int occ = std::min(p.occ, kOccInline);
    AppendVarint(out, static_cast<std::uint64_t>(p.seq) * 8 + static_cast<std::uint64_t>(occ));
    if (occ == kOccInline) AppendVarint(out, static_cast<std::uint64_t>(p.occ - kOccInline));
    prevMfn = p.mfn;
    prevId = p.id;
  }
  return out;
}

bool DecodeCompactBlock(std::string_view data, int first, std::vector<Posting>& out) {
  return ForEachPosting(data, first, [&](const Posting& p) { out.push_back(p); });
}

bool DecodeCompactBlockMfns(std::string_view data, int first, std::span<const int> ids, std::vector<int>& out) {
  int last = -1;
  return ForEachPosting(data, first, [&](const Posting& p) {
    if (p.mfn == last) return;
    // ids must be ascending for the search; empty accepts every id. last is set only after a
    // match, so a later posting of the same MFN can still qualify.
    if (!ids.empty() && !std::binary_search(ids.begin(), ids.end(), p.id)) return;
    last = p.mfn;
    out.push_back(last);
  });
}

std::string EncodeTermRefs(std::span<const std::int64_t> sortedIds, std::span<const std::string> sortedTerms) {
  std::string out;
  AppendVarint(out, sortedIds.size());
  std::int64_t prev = 0;
  for (std::int64_t id : sortedIds) {
    AppendVarint(out, static_cast<std::uint64_t>(id - prev));
    prev = id;
  }
  return out + EncodeTermList(sortedTerms);
}

bool DecodeTermRefs(std::string_view data, std::vector<std::int64_t>& ids, std::vector<std::string>& terms) {
  VarintReader r(data);
  std::uint64_t n, id = 0;
  // Each number takes at least one byte, so a count above the data size is damage.
  if (!r.Varint(n) || n > data.size()) return false;
  for (std::uint64_t i = 0; i < n; ++i) {
    std::uint64_t delta;
    if (!r.Varint(delta) || delta > (1ull << 62) || id + delta > (1ull << 62)) return false;
    id += delta;
    ids.push_back(static_cast<std::int64_t>(id));
  }
  return DecodeTermList(std::string_view(reinterpret_cast<const char*>(r.p), static_cast<size_t>(r.end - r.p)), terms);
}

long CountCompactBlock(std::string_view data) {
  long n = 0;
  return ForEachPosting(data, 0, [&](const Posting&) { ++n; }) ? n : -1;
}

}  // namespace tyxo::ix
