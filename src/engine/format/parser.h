#pragma once
// Internal to src/engine: the format grammar: a recursive-descent parser whose nesting is bounded
// by kMaxNesting and whose recursive frames are kept small. Both throw ParseFailure.
#include <string_view>

#include "engine/format/compiled.h"
#include "engine/format/scanner.h"

namespace tyxo::fmt {

// The whole text as a format.
void ParseAsFormat(std::string_view text, CompiledFormat& out);
// The whole text as a condition standing alone.
void ParseAsCondition(std::string_view text, CompiledFormat& out);

}  // namespace tyxo::fmt
