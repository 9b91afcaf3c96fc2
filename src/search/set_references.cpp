/*
 * Copies the query text character by character, swapping each unquoted reference for what the
 * lookup returns. Inserted text is not scanned again, so it must come fully expanded.
 */
#include "search/set_references.h"

#include <climits>

#include "platform/decimal.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<std::string> ExpandSetReferences(std::string_view text, const SetExpansionLookup& lookup,
                                               std::size_t maxLength) {
  std::string out;
  bool quoted = false;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '"') quoted = !quoted;  // "" inside quotes toggles twice and stays quoted
    if (!quoted && c == '#' && i + 1 < text.size() && IsDigit(text[i + 1])) {
      std::size_t pos = i + 1;
      const long long number = platform::ReadDigits(text, pos, INT_MAX).value_or(0);
      // With "a + b" stored for set 2, "#2 * c" becomes "( a + b ) * c"; an empty lookup function
      // drops the reference.
      if (std::optional<std::string> expansion = lookup ? lookup(static_cast<int>(number)) : std::nullopt)
        out += "( " + *expansion + " )";
      i = pos;
    } else {
      out += c;
      ++i;
    }
    if (out.size() > maxLength) return std::nullopt;
  }
  return out;
}
