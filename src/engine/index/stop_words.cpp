/*
 * Splits a text into its trimmed, non-empty lines, keeping file order, letter case and duplicates.
 */
#include "engine/index/stop_words.h"

namespace tyxo::ix {

std::vector<std::string> ParseStopWords(std::string_view text) {
  std::vector<std::string> words;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view w = text.substr(start, end - start);
    // After a last line without a line feed this is text.size() + 1, which ends the loop.
    start = end + 1;
    while (!w.empty() && (w.front() == ' ' || w.front() == '\t')) w.remove_prefix(1);
    while (!w.empty() && (w.back() == ' ' || w.back() == '\t' || w.back() == '\r')) w.remove_suffix(1);
    if (!w.empty()) words.emplace_back(w);
  }
  return words;
}

}  // namespace tyxo::ix
