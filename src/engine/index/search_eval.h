#pragma once
// Internal to src/engine: evaluates a parsed search against the postings: the MFNs (distinct,
// ascending, 1 .. limit-1) of the records that match.
#include <vector>

#include "engine/index/posting_table.h"
#include "engine/index/search_parser.h"

namespace tyxo::ix {

std::vector<int> EvaluateSearch(const SearchNode& node, PostingTable& table, int limit);

}  // namespace tyxo::ix
