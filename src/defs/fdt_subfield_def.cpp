/*
 * Converts 100, 015 and 016 occurrences between their "^" text and structs; for a 100 occurrence
 * the position in kLetters links each value to its letter in both directions.
 */
#include "defs/fdt_subfield_def.h"

#include "db/subfields.h"

FdtSubfieldDef FdtSubfieldDef::FromOccurrence(std::string_view occurrence) {
  FdtSubfieldDef def;
  // Set before the loop, so a ^o in the occurrence replaces it and one without ^o keeps "1".
  def[kO].push_back('1');
  for (int i = 0; i < kCount; ++i)
    if (const auto found = FindSubfield(occurrence, kLetters[static_cast<size_t>(i)])) def[i] = std::string(*found);
  return def;
}

std::string FdtSubfieldDef::ToOccurrence() const {
  std::string out;
  for (int i = 0; i < kCount; ++i) {
    if ((*this)[i].empty()) continue;
    out += '^';
    out += kLetters[static_cast<size_t>(i)];
    out += (*this)[i];
  }
  return out;
}

FdtIndicatorValue FdtIndicatorValue::FromOccurrence(std::string_view occurrence) {
  return {SubfieldText(occurrence, 'n'), SubfieldText(occurrence, 't')};
}

std::string FdtIndicatorValue::ToOccurrence() const {
  std::string out;
  if (!value.empty()) out += "^n" + value;
  if (!text.empty()) out += "^t" + text;
  return out;
}
