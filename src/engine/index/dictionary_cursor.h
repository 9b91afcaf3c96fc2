#pragma once
// Internal to src/engine: a walk through the dictionary: the current term, or a position before the
// first or past the last term. Each step asks the file afresh, so terms added or removed meanwhile
// are seen.
#include <string>
#include <string_view>

#include "engine/char_tables.h"
#include "engine/index/posting_table.h"

namespace tyxo::ix {

class DictionaryCursor {
 public:
  enum class Position { kBeforeFirst, kAtTerm, kPastEnd };

  // Folds the key, cuts it to 30 bytes and moves to the first term >= it. Returns the term's
  // postings count, or kEndOfDictionary (past the end) when no term is >= the key.
  int Seek(PostingTable& table, std::string_view key, const CharTables& tables);
  // To the smallest term > the current one; kEndOfDictionary (and past the end) when none.
  int Next(PostingTable& table);
  // To the largest term < the current one, or from past the end to the last term;
  // kEndOfDictionary (and before the first) when none.
  int Prev(PostingTable& table);
  void Reset();

  Position position() const { return position_; }
  // The current term; after a move that ended before the first or past the last term, the term
  // (or folded key) the move started from.
  const std::string& Term() const { return term_; }

 private:
  int Land(PostingTable& table, std::optional<std::string> term, Position otherwise);
  Position position_ = Position::kBeforeFirst;
  std::string term_;
};

}  // namespace tyxo::ix
