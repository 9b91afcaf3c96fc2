/*
 * Walks the terms of a posting table in both directions, remembering the current term and whether
 * it stands before, at or past the terms. The table is passed to each call and searched again from
 * the remembered term, so no place inside it is held.
 */
#include "engine/index/dictionary_cursor.h"

#include <climits>

#include "engine/index/index_status.h"
#include "engine/index/term_folding.h"

namespace tyxo::ix {

int DictionaryCursor::Land(PostingTable& table, std::optional<std::string> term, Position otherwise) {
  if (!term) {
    position_ = otherwise;
    return kEndOfDictionary;
  }
  term_ = std::move(*term);
  position_ = Position::kAtTerm;
  std::int64_t n = table.PostingCount(term_);
  // Counts above INT_MAX are reported as INT_MAX.
  return n > INT_MAX ? INT_MAX : static_cast<int>(n);
}

int DictionaryCursor::Seek(PostingTable& table, std::string_view key, const CharTables& tables) {
  term_ = FoldTerm(key, tables);
  return Land(table, table.TermAtOrAfter(term_), Position::kPastEnd);
}

int DictionaryCursor::Next(PostingTable& table) {
  switch (position_) {
    case Position::kPastEnd:
      return kEndOfDictionary;
    case Position::kBeforeFirst:
      return Land(table, table.TermAtOrAfter(""), Position::kPastEnd);
    case Position::kAtTerm:
      break;
  }
  return Land(table, table.TermAfter(term_), Position::kPastEnd);
}

int DictionaryCursor::Prev(PostingTable& table) {
  switch (position_) {
    case Position::kBeforeFirst:
      return kEndOfDictionary;
    case Position::kPastEnd:
      // From past the end, stepping back lands on the last term, whatever key was sought before.
      return Land(table, table.LastTerm(), Position::kBeforeFirst);
    case Position::kAtTerm:
      break;
  }
  return Land(table, table.TermBefore(term_), Position::kBeforeFirst);
}

void DictionaryCursor::Reset() {
  position_ = Position::kBeforeFirst;
  term_.clear();
}

}  // namespace tyxo::ix
