#pragma once
// Verification of an inverted file: SQLite's quick check of the file, then every posting block
// (decodable, its count and first MFN, sorted, disjoint from the term's other blocks) and every
// stored term list, and the postings against the term lists (each (term, MFN) pair of one must
// be in the other). Against the records as stored: a record whose stored hash differs from it
// has changed since it was indexed (a note, as in a catalogue that does not index on save); a
// hash that matches no version of the record at all is damage when the file says it was built
// with the definition in use.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/index/index_db.h"
#include "engine/index/record_source.h"
#include "engine/index/term_extractor.h"

namespace tyxo::ix {

struct IndexCheckReport {
  std::vector<std::string> errors;
  std::vector<std::string> notes;
  std::int64_t terms = 0;
  std::int64_t blocks = 0;
  std::int64_t postings = 0;
  std::int64_t records = 0;  // rows of the records table
};

// The versions of a record older than its newest, newest first (empty when it has none).
using OlderVersions = std::function<void(int mfn, std::vector<Record>& out)>;

// `extractor` null: no index definition, so records are not compared by hash.
void CheckInvertedFile(IndexDb& db, RecordSource& source, const TermExtractor* extractor,
                       const OlderVersions& older, IndexCheckReport& report);

}  // namespace tyxo::ix
