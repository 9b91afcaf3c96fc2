#pragma once
// Internal to src/engine: terms are bytes folded with the upper-case table and cut to 30 bytes.
// Dictionary order is unsigned byte order.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/char_tables.h"

namespace tyxo::ix {

inline constexpr std::size_t kMaxTermBytes = 30;

// The text folded with the upper-case table and cut to kMaxTermBytes.
std::string FoldTerm(std::string_view text, const CharTables& tables);

// Calls fn(word) for each word of the text: a maximal run of bytes that the alphabet table
// counts as letters (the alphabet holds letters and digits). Words are not folded.
template <typename Fn>
void ForEachWord(std::string_view text, const CharTables& tables, Fn&& fn) {
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && !tables.alphabet[static_cast<unsigned char>(text[i])]) ++i;
    std::size_t start = i;
    while (i < text.size() && tables.alphabet[static_cast<unsigned char>(text[i])]) ++i;
    if (i > start) fn(text.substr(start, i - start));
  }
}

}  // namespace tyxo::ix
