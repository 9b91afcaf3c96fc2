#pragma once
// Internal to src/engine: the stop words of technique 4: one word a line (CR LF or LF), blanks
// around a word ignored, empty lines skipped. They are compared after folding with the upper-case
// table.
#include <string>
#include <string_view>
#include <vector>

namespace tyxo::ix {

std::vector<std::string> ParseStopWords(std::string_view text);

}  // namespace tyxo::ix
