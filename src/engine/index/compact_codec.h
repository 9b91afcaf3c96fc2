#pragma once
// The packed forms of the inverted file's second layout (index_layout.h):
//  - a posting block: postings sorted by (MFN, FST line id, occurrence, sequence); each starts
//    with a varint of (MFN - previous MFN) * 2 + (1 when its id differs from the previous
//    posting's), the previous MFN of the first posting being the block's base (its first MFN, or
//    0 for the postings kept in a dictionary row) and its id
//    counting as different; then the id when it differs; then a varint of sequence * 8 +
//    min(occurrence, 7), and when the occurrence is 7 or more a varint of occurrence - 7.
//    A posting of a rare term takes three bytes, one of a frequent term usually two;
//  - a record's term list: the number of its term numbers, the numbers ascending, each as a
//    varint of the difference to the previous one (the first to 0), then the terms it names by
//    their bytes (the terms kept in the dictionary row itself), as posting_codec.h's term list.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/index/posting_codec.h"

namespace tyxo::ix {

std::string EncodeCompactBlock(std::span<const Posting> postings, int base);
// Appends the postings of a block of base `first`; false when the data is damaged.
bool DecodeCompactBlock(std::string_view data, int first, std::vector<Posting>& out);
// As DecodeBlockMfns for a block of this form.
bool DecodeCompactBlockMfns(std::string_view data, int first, std::span<const int> ids, std::vector<int>& out);

std::string EncodeTermRefs(std::span<const std::int64_t> sortedIds, std::span<const std::string> sortedTerms);
bool DecodeTermRefs(std::string_view data, std::vector<std::int64_t>& ids, std::vector<std::string>& terms);
// The number of postings of a block of this form; -1 when it is damaged.
long CountCompactBlock(std::string_view data);

}  // namespace tyxo::ix
