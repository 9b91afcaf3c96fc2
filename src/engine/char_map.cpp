/*
 * Replaces byte strings in a text by the longest match at each position. The constructor sorts the
 * pairs into one candidate list per first byte, and Apply tries just the list of the current byte.
 */
#include "engine/char_map.h"

#include <algorithm>

namespace tyxo {

CharMap::CharMap(std::vector<Pair> pairs) {
  // An empty from-text has no first byte to index and would match without moving Apply forward.
  for (auto& p : pairs)
    if (!p.from.empty()) pairs_.push_back(std::move(p));
  for (int i = 0; i < static_cast<int>(pairs_.size()); ++i)
    byFirstByte_[static_cast<unsigned char>(pairs_[i].from[0])].push_back(i);
  for (auto& list : byFirstByte_) {
    std::stable_sort(list.begin(), list.end(), [this](int a, int b) {
      return pairs_[a].from.size() > pairs_[b].from.size();
    });
  }
}

std::string CharMap::Apply(std::string_view text) const {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const Pair* match = nullptr;
    for (int k : byFirstByte_[static_cast<unsigned char>(text[i])]) {
      const Pair& p = pairs_[k];
      // With "a" to "1" and "ab" to "2", "abac" becomes "21c".
      if (text.compare(i, p.from.size(), p.from) == 0) {
        match = &p;
        break;
      }
    }
    if (match) {
      out += match->to;
      i += match->from.size();
    } else {
      out += text[i++];
    }
  }
  return out;
}

}  // namespace tyxo
