#pragma once
// The packed forms of the inverted file's second layout (index_layout.h):
//  - a posting block: postings sorted by (MFN, FST line id, occurrence, sequence); each starts
//    with a varint of (MFN - previous MFN) * 2 + (1 when its id differs from the previous
//    posting's), the previous MFN of the first posting being the block's first MFN and its id
//    counting as different; then the id when it differs; then a varint of sequence * 8 +
//    min(occurrence, 7), and when the occurrence is 7 or more a varint of occurrence - 7.
//    A posting of a rare term takes three bytes, one of a frequent term usually two;
//  - a record's term list: its term numbers ascending, each as a varint of the difference to the
//    previous one (the first to 0).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/index/posting_codec.h"

namespace tyxo::ix {

std::string EncodeCompactBlock(std::span<const Posting> postings);
// Appends the postings of a block whose first MFN is `first`; false when the data is damaged.
bool DecodeCompactBlock(std::string_view data, int first, std::vector<Posting>& out);
// As DecodeBlockMfns for a block of this form.
bool DecodeCompactBlockMfns(std::string_view data, int first, std::span<const int> ids, std::vector<int>& out);

std::string EncodeTermIds(std::span<const std::int64_t> sortedIds);
bool DecodeTermIds(std::string_view data, std::vector<std::int64_t>& out);

}  // namespace tyxo::ix
