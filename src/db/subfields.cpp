/*
 * Finds, reads and replaces subfields through one shared scan that gives the offset of the opening
 * caret. The value begins two bytes after that offset. A view handed back points into the caller's
 * text, so it must not outlive that text.
 */
#include "db/subfields.h"
#include "platform/decimal.h"

#include <climits>

namespace {

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Offset of the "^" that starts the first subfield with this code, or npos.
size_t SubfieldStart(std::string_view field, char code) {
  // A caret in the last byte has no code after it and is passed over.
  for (size_t i = field.find('^'); i != std::string_view::npos; i = field.find('^', i + 1))
    if (i + 1 < field.size() && FoldAscii(field[i + 1]) == FoldAscii(code)) return i;
  return std::string_view::npos;
}

}  // namespace

std::optional<std::string_view> FindSubfield(std::string_view field, char code) {
  size_t start = SubfieldStart(field, code);
  if (start == std::string_view::npos) return std::nullopt;
  // In "^aXY^bZ" with code b, start is 4, from is 6 and the value is "Z".
  size_t from = start + 2;
  size_t end = field.find('^', from);
  return field.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from);
}

std::string SubfieldText(std::string_view field, char code) {
  auto v = FindSubfield(field, code);
  return v ? std::string(*v) : std::string();
}

bool HasSubfieldValue(std::string_view field, char code) {
  auto v = FindSubfield(field, code);
  return v && !v->empty();
}

std::string ReplaceSubfield(std::string_view field, char code, std::string_view value) {
  size_t start = SubfieldStart(field, code);
  if (start == std::string_view::npos) return std::string(field);
  size_t from = start + 2;
  size_t end = field.find('^', from);
  // The stored letter case of the code is kept: "^Aold" with code a and value "new" becomes
  // "^Anew".
  std::string out(field.substr(0, from));
  out += value;
  if (end != std::string_view::npos) out += field.substr(end);
  return out;
}

int DecimalValue(std::string_view text) {
  return platform::ReadInt(text);
}

std::string ReplaceByte(std::string_view text, char from, char to) {
  std::string out(text);
  for (char& c : out)
    if (c == from) c = to;
  return out;
}
