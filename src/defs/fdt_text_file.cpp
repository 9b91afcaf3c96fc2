/*
 * Turns the text of a field definition file into Fdt21Record values. Parse has DefinitionLines cut
 * out the section and split it, then hands each line to ParseLine, which takes name and codes by
 * column and the rest by counting blanks. Columns are counted in bytes, so the text has to arrive
 * with one byte per character or the later columns shift. No line is rejected: a short one still
 * gives a record, with empty or default values.
 */
#include "defs/fdt_text_file.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr size_t kNameColumns = 30;
constexpr size_t kCodeColumns = 20;
constexpr size_t kTokensStart = kNameColumns + kCodeColumns;

// The columns [from, from + count) of a line, as far as it goes.
std::string_view Columns(std::string_view line, size_t from, size_t count = std::string_view::npos) {
  // substr throws when it starts past the end, so a short line is caught here and gives an empty
  // column.
  return from < line.size() ? line.substr(from, count) : std::string_view();
}

std::string WithoutTrailingBlanks(std::string_view text) {
  const size_t end = text.find_last_not_of(' ');
  return std::string(end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1));
}

std::string WithoutStars(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != '*') out += c;
  return out;
}

// The token of a blank-separated list that starts after `index` blanks; "" when there is none.
std::string_view Token(std::string_view tokens, int index) {
  // Two blanks in a row hold an empty token between them, so positions survive a dropped "*": "8 *
  // 0 1" becomes "8  0 1" and token 3 is still "1".
  size_t start = 0;
  for (int i = 0; i < index; ++i) {
    const size_t blank = tokens.find(' ', start);
    if (blank == std::string_view::npos) return {};
    start = blank + 1;
  }
  const std::string_view rest = tokens.substr(start);
  return rest.substr(0, rest.find(' '));
}

}  // namespace

std::string FdtTextFile::PaddedTag(std::string_view token) {
  const bool digits = !token.empty() && std::all_of(token.begin(), token.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!digits) return std::string(token);
  // Leading zeros say nothing: the value decides.
  const size_t first = std::min(token.find_first_not_of('0'), token.size());
  const std::string_view significant = token.substr(first);
  // More than two significant digits stay as written, so "0245" is not shortened, and stoi below
  // never sees more than 99. A token of zeros has none left and gives "000".
  if (significant.size() > 2) return std::string(token);
  char text[8];
  std::snprintf(text, sizeof text, "%03d", significant.empty() ? 0 : std::stoi(std::string(significant)));
  return text;
}

std::vector<std::string> FdtTextFile::DefinitionLines(std::string_view text) {
  if (const size_t stars = text.find("***"); stars != std::string_view::npos) {
    const size_t end = text.find('\n', stars);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  // Carriage returns go first, so that a line holding nothing else counts as empty and ends the
  // section.
  std::string section;
  section.reserve(text.size());
  for (char c : text)
    if (c != '\r') section += c;
  std::vector<std::string> lines;
  for (size_t start = 0; start < section.size();) {
    const size_t end = std::min(section.find('\n', start), section.size());
    if (end == start) break;  // an empty line ends the section
    lines.push_back(section.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

Fdt21Record FdtTextFile::ParseLine(std::string_view line) {
  Fdt21Record rec;
  // A "*" is dropped from what a column holds; the columns stay where the line has them.
  rec.name = WithoutTrailingBlanks(WithoutStars(Columns(line, 0, kNameColumns)));
  // Blanks are dropped before the codes are numbered, so "a b" gives a the number 1 and b the
  // number 2.
  std::string codes;
  for (char c : WithoutStars(Columns(line, kNameColumns, kCodeColumns)))
    if (c != ' ') codes += c;
  // Needs to be a string of its own, since the views Token returns point into it.
  const std::string tokens = WithoutStars(Columns(line, kTokensStart));
  rec.tag = PaddedTag(Token(tokens, 0));
  const std::string_view repeatable = Token(tokens, 3);
  rec.repeatable = repeatable.empty() ? "0" : std::string(1, repeatable[0]);
  rec.hasSubfields = codes.empty() ? "0" : "1";
  rec.indicator1 = {std::string(fdt21::kUnusedIndicator)};
  rec.indicator2 = {std::string(fdt21::kUnusedIndicator)};
  rec.fixedLength = "0";
  if (codes.empty()) {
    rec.subfields.push_back("^n" + rec.name + NewSubfieldOccurrence(1));
  } else {
    for (size_t i = 0; i < codes.size(); ++i)
      rec.subfields.push_back("^c" + std::string(1, codes[i]) + NewSubfieldOccurrence(static_cast<int>(i) + 1));
  }
  return rec;
}

std::vector<Fdt21Record> FdtTextFile::Parse(std::string_view text) {
  std::vector<Fdt21Record> out;
  for (const std::string& line : DefinitionLines(text)) out.push_back(ParseLine(line));
  return out;
}
