#pragma once
// Internal to src/engine: bringing the postings of records up to date, record by record.
#include <string>
#include <vector>

#include "engine/index/index_db.h"
#include "engine/index/record_source.h"
#include "engine/index/term_extractor.h"

namespace tyxo::ix {

// Blocks grow to this many postings before an update splits them (a full reindex writes blocks
// of about kBlockTarget).
inline constexpr std::size_t kBlockTarget = 256;
inline constexpr std::size_t kBlockMax = 512;

// Inside the caller's write transaction: makes `postings` (sorted, as TermExtractor gives them)
// the postings of `mfn` and stores `hash` with its term list; with `postings` null the record
// is gone and loses every posting and its entry. A term left without postings leaves the
// dictionary.
void ReplaceRecordPostings(IndexDb& db, int mfn, const std::vector<TermPosting>* postings,
                           std::uint64_t hash);

// Reads record `mfn` from the source and brings its postings up to date (a deleted record loses
// them all). 0, kNoSuchMfn (its postings are removed when it had any), or a negative status.
int IndexOneRecord(IndexDb& db, RecordSource& source, const TermExtractor& extractor, int mfn,
                   std::string& error);

// The same for the records from..to, skipping those whose stored hash matches (unless `force`).
// Works in batches, each its own transaction. Indexed MFNs at or above the next MFN lose their
// postings.
int UpdateRecordRange(IndexDb& db, RecordSource& source, const TermExtractor& extractor, int from,
                      int to, bool force, std::string& error);

}  // namespace tyxo::ix
