#pragma once
// Internal to src/engine: rebuilding the whole inverted file: records are read and their terms
// extracted by several threads, chunk by chunk; the chunks' sorted terms are merged by term range,
// also in parallel, into posting blocks, and one thread inserts everything in key order. It all
// happens in one write transaction, so readers see the old index until the new one is complete.
#include <string>

#include "engine/index/index_db.h"
#include "engine/index/record_source.h"
#include "engine/index/term_extractor.h"

namespace tyxo::ix {

// 0 or a negative status. `threads` 0: one per processor.
int RebuildIndex(IndexDb& db, RecordSource& source, const TermExtractor& extractor, std::string& error,
                 unsigned threads = 0);

}  // namespace tyxo::ix
