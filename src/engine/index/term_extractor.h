#pragma once
// Internal to src/engine: turns a record into its postings by an index definition.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/char_tables.h"
#include "engine/index/fst.h"
#include "engine/index/index_formats.h"
#include "engine/index/posting_codec.h"
#include "engine/record.h"

namespace tyxo::ix {

struct TermPosting {
  std::string term;
  Posting posting;
  bool operator==(const TermPosting&) const = default;
};

// One indexing operation's view: the FST lines, their compiled formats, the stop words and one
// snapshot of the character tables (so a table change never mixes within an operation).
class TermExtractor {
 public:
  TermExtractor(const std::vector<FstLine>& lines, const IndexFormats& formats,
                const std::vector<std::string>& stopWords, std::shared_ptr<const CharTables> tables);

  // The record's postings (MFN from record.mfn), sorted by term, then posting, without repeats.
  // Returns 0 or the format error code of a failed run. Safe to call from several threads.
  int Extract(const Record& record, std::vector<TermPosting>& out) const;

  // The definition with its stop words, the character tables, and both together: what an index
  // is built with. Each changes when its part changes.
  std::uint64_t DefinitionHash() const { return definitionHash_; }
  std::uint64_t TablesHash() const { return tablesHash_; }
  std::uint64_t BuildHash() const { return buildHash_; }

 private:
  const std::vector<FstLine>& lines_;
  const IndexFormats& formats_;
  std::shared_ptr<const CharTables> tables_;
  std::unordered_set<std::string> stopWords_;  // folded
  std::uint64_t definitionHash_ = 0;
  std::uint64_t tablesHash_ = 0;
  std::uint64_t buildHash_ = 0;
};

}  // namespace tyxo::ix
