#pragma once
// FdtTextFile: a catalogue's field definition text file (the database's folder + its name +
// ".fdt"), from which a new field definition table is built. Read as Windows text:
// - everything up to the line holding the first "***" is a header, dropped with that line; a
//   text without "***" has no header;
// - then one definition per line (carriage returns ignored) up to the first empty line or the
//   end of the text;
// - columns of a line, counted from 1: 1-30 the field name, 31-50 the subfield codes (one
//   character each, blanks allowed), from 51 four tokens separated by single blanks: tag,
//   length, type and repeatable (its first character); length and type are not used. A "*" is
//   dropped from what a column holds, and a line shorter than its columns gives what they hold.
// Each line gives one definition with the values the text does not say: indicators "^n?", a
// variable length, and a 100 occurrence per subfield code (or one naming the field).
// Internal to src/defs.
#include <string>
#include <string_view>
#include <vector>

#include "db/fdt21_record.h"

class FdtTextFile {
 public:
  // The definitions of a whole text, in line order.
  static std::vector<Fdt21Record> Parse(std::string_view text);
  // The definition of one line (without its line feed).
  static Fdt21Record ParseLine(std::string_view line);
  // A tag token of digits below 100 written with three digits ("8", "08", "008" give "008");
  // any other token as it stands.
  static std::string PaddedTag(std::string_view token);
  // The lines of the definition section of a text.
  static std::vector<std::string> DefinitionLines(std::string_view text);
};
