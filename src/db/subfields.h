#pragma once
// Internal to src/db: byte rules shared by the definition-record layouts: subfields of a field text
// and the decimal value of a text. A subfield is "^", a one-character code and its value, up to the
// next "^" or the end of the field; codes match without regard to letter case, as in the format
// language.
#include <optional>
#include <string>
#include <string_view>

// The value of the first subfield with this code, or nullopt when the field has none.
std::optional<std::string_view> FindSubfield(std::string_view field, char code);
// The value of the first subfield with this code; "" when absent.
std::string SubfieldText(std::string_view field, char code);
// True when the field has a subfield with this code and a non-empty value.
bool HasSubfieldValue(std::string_view field, char code);
// The field with the value of its first subfield of this code replaced; unchanged when the field
// has no such subfield.
std::string ReplaceSubfield(std::string_view field, char code, std::string_view value);

// Decimal value of a text: leading blanks skipped, an optional sign, then digits up to the first
// other character; no digits give 0. Values beyond the int range are clamped.
int DecimalValue(std::string_view text);

// Every byte `from` of the text replaced by `to`.
std::string ReplaceByte(std::string_view text, char from, char to);
