#pragma once
// The second step of a full rebuild: the sorted runs merged over one range of terms into the
// rows of the inverted file (terms, and posting blocks in the compact form), ready to insert in
// key order. Ranges are merged in parallel; each gets numbers for its terms only once the ranges
// before it are counted, so a row holds the term's index within its range.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/index/sorted_runs.h"

namespace tyxo::ix {

struct MergedRange {
  std::vector<std::string> terms;  // the range's distinct terms, ascending
  struct Block {
    std::uint32_t term;  // index into terms
    int first;
    int count;
    std::string data;
  };
  std::vector<Block> blocks;  // in (term, first) order
  std::size_t Bytes() const;
};

// A record's term, as the merge hands it to the record's bucket: 12 bytes each.
struct TermOfRecord {
  std::uint32_t mfn;
  std::uint32_t range;
  std::uint32_t index;
};

// Merges the entries with terms in [lo, hi) (null: no bound) of all runs (run n holds MFNs from
// n * runRecords + 1). Appends to each run's bucket the terms its records have in the range.
void MergeRange(const std::vector<SortedRun>& runs, int runRecords, const std::string* lo,
                const std::string* hi, std::uint32_t range, std::vector<std::mutex>& bucketLocks,
                MergedRange& out);

// Term bounds that split the merge into about `parts` ranges of similar size.
std::vector<std::string> RangeBounds(const std::vector<SortedRun>& runs, std::size_t parts);

}  // namespace tyxo::ix
