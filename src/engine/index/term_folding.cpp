/*
 * Cuts the text first and then maps it byte for byte, so the length never grows.
 */
#include "engine/index/term_folding.h"

#include <algorithm>

namespace tyxo::ix {

std::string FoldTerm(std::string_view text, const CharTables& tables) {
  std::string out(text.substr(0, std::min(text.size(), kMaxTermBytes)));
  for (char& c : out) c = static_cast<char>(tables.upper[static_cast<unsigned char>(c)]);
  return out;
}

}  // namespace tyxo::ix
