#pragma once
// Internal to src/engine: evaluates a parsed search against the postings: the MFNs (distinct,
// ascending, 1 .. limit-1) of the records that match. The evaluation keeps its own stack (a chain
// of thousands of operands needs no deep recursion). The prefix terms of one search may expand to
// as many posting blocks in all as the file holds (so one prefix, "$" alone included, always
// answers) or kPrefixBlockFloor when that is more; beyond it the search fails with IndexError
// kTooLarge.
#include <cstdint>
#include <vector>

#include "engine/index/posting_table.h"
#include "engine/index/search_parser.h"

namespace tyxo::ix {

inline constexpr std::int64_t kPrefixBlockFloor = 100000;

std::vector<int> EvaluateSearch(const SearchNode& node, PostingTable& table, int limit);

}  // namespace tyxo::ix
