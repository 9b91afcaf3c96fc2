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
  struct Term {
    std::string term;
    std::int64_t index;  // among the range's numbered terms; -1: kept in its row
    std::string data;    // the postings of a term kept in its row
  };
  std::vector<Term> terms;  // the range's distinct terms, ascending
  struct Block {
    std::int64_t index;  // of its numbered term
    int first;
    int count;
    std::string data;
  };
  std::vector<Block> blocks;  // in (term, first) order
  std::int64_t numbered = 0;
};

// What the merge appends to a record's bucket, for each of the record's terms: varints of the
// MFN and of a tag; tag 0 is followed by varints of the range and the index of a numbered term,
// tag n > 0 by the n - 1 bytes of a term kept in its row.

// Merges the entries with terms in [lo, hi) (null: no bound) of all runs (run n holds MFNs from
// n * runRecords + 1). A term whose postings all belong to one record is kept in its row, any
// other is numbered. Appends to each run's bucket the terms its records have in the range.
void MergeRange(const std::vector<SortedRun>& runs, int runRecords, const std::string* lo,
                const std::string* hi, std::uint32_t range, std::vector<std::mutex>& bucketLocks,
                MergedRange& out);

// Term bounds that split the merge into about `parts` ranges of similar size.
std::vector<std::string> RangeBounds(const std::vector<SortedRun>& runs, std::size_t parts);

}  // namespace tyxo::ix
