#pragma once
// Internal to src/engine: packed forms stored in the inverted file:
//  - a posting block: postings sorted by (MFN, FST line id, occurrence, sequence), each as
//    varints of the MFN difference to the previous posting (the first to 0), id, occurrence and
//    sequence;
//  - a term list (the terms of one record): sorted distinct terms, each as varints of the bytes
//    shared with the previous term and of the length of the rest, then the rest.
#include <compare>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tyxo::ix {

struct Posting {
  int mfn = 0;
  int id = 0;   // FST line id
  int occ = 0;  // occurrence: the line of that FST line's output, from 1
  int seq = 0;  // the term's sequence within that line, from 1
  auto operator<=>(const Posting&) const = default;
};

void AppendVarint(std::string& out, std::uint64_t value);

std::string EncodeBlock(std::span<const Posting> postings);
// Appends the block's postings; false when the data is damaged.
bool DecodeBlock(std::string_view data, std::vector<Posting>& out);
// Appends the MFNs of the block's postings whose id passes the filter (ids sorted; empty: all),
// skipping repeats of one MFN within the block; false when damaged.
bool DecodeBlockMfns(std::string_view data, std::span<const int> ids, std::vector<int>& out);

std::string EncodeTermList(std::span<const std::string> sortedTerms);
bool DecodeTermList(std::string_view data, std::vector<std::string>& out);

}  // namespace tyxo::ix
