#pragma once
// Internal to src/engine: rebuilding the whole inverted file in memory that does not grow with the catalogue:
//  1. runs of records are read and their terms extracted and sorted by several threads, each run
//     written to a temporary file beside the inverted file (spill_files.h, sorted_runs.h);
//  2. the runs are merged by ranges of terms, in parallel, into packed posting blocks
//     (merged_terms.h), which this thread inserts in key order as they become ready;
//  3. each run's records get their term numbers from what the merge put in their bucket, again
//     prepared in parallel and inserted in MFN order.
// It all happens in one write transaction, so readers see the old index until the new one is
// complete, and a rebuild that is killed leaves the old one as it was (its temporary files go at
// the next rebuild). The new file is always of the current layout.
#include <string>

#include "engine/index/index_db.h"
#include "engine/index/record_source.h"
#include "engine/index/term_extractor.h"

namespace tyxo::ix {

// 0 or a negative status. `threads` 0: one per processor.
int RebuildIndex(IndexDb& db, RecordSource& source, const TermExtractor& extractor, std::string& error,
                 unsigned threads = 0);

// Where a rebuild has got to, for tests that stop it there.
enum class RebuildStep { kRunsWritten, kRangeInserted, kRecordsInserted };
using RebuildStepHook = void (*)(RebuildStep);
void SetRebuildStepHook(RebuildStepHook hook);

}  // namespace tyxo::ix
