#pragma once
// Internal to src/engine: how a field selector's text is shaped by the display modes.
#include <string>
#include <string_view>

#include "engine/char_tables.h"
#include "engine/format/compiled.h"

namespace tyxo::fmt {

// Writes the occurrence text `in` (already narrowed to its subfield and cut) into out, shaped by
// the mode: mpl keeps it as stored; mhl drops the indicators before a "^" within the first
// three bytes and turns subfield delimiters into punctuation; mdl also ends it as a sentence.
// The "u" modes then upper-case the result with `upper` (which they need).
void ApplyMode(std::string_view in, Mode mode, const CharTables* upper, std::string& out);

// What joins consecutive occurrences of a selector that has no repeatable literal.
inline std::string_view OccurrenceJoin(Mode mode) { return IsDataMode(mode) ? "" : "; "; }

}  // namespace tyxo::fmt
