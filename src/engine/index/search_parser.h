#pragma once
// Internal to src/engine: the search language:
//   expression := and-term { "+" and-term }          OR
//   and-term   := operand { ("*" | "^") operand }    AND, AND NOT (bind tighter than "+")
//   operand    := term [ "/(" id { "," id } ")" ] | "(" expression ")"
//   term       := text up to an operator, a parenthesis or a qualifier, blanks around it trimmed
//                 and blanks inside kept; or "..." taken literally ("" stands for one quote);
//                 a "$" at its end (after the closing quote) makes it a prefix.
// All operators are left associative. CR and LF count as blanks. Terms are folded with the
// upper-case table and cut to 30 bytes.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/char_tables.h"

namespace tyxo::ix {

struct SearchNode {
  SearchNode() = default;
  ~SearchNode();  // without recursion: a chain of operands may be thousands deep
  SearchNode(const SearchNode&) = delete;
  SearchNode& operator=(const SearchNode&) = delete;

  enum class Kind { kTerm, kOr, kAnd, kAndNot };
  Kind kind = Kind::kTerm;
  std::string term;        // kTerm: folded
  bool prefix = false;     // kTerm: "$" truncation
  std::vector<int> ids;    // kTerm: FST line ids of the qualifier, sorted (empty: any)
  std::unique_ptr<SearchNode> left, right;
};

struct SearchParse {
  std::unique_ptr<SearchNode> root;  // null on error
  std::string error;                 // names the byte offset
};

SearchParse ParseSearch(std::string_view expression, const CharTables& tables);

}  // namespace tyxo::ix
