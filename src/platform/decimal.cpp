/*
 * Reads decimal digits with a saturating loop, on which the atoi-like reader builds its sign and
 * int limits.
 */
#include "platform/decimal.h"

namespace platform {

std::optional<long long> ReadDigits(std::string_view text, std::size_t& pos, long long cap) {
  std::size_t i = pos;
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const int digit = text[i] - '0';
    // The test comes before the multiplication, so the value cannot overflow: with cap 100, value
    // 10 and digit 5, 10 > 95 / 10 holds and gives 100.
    value = value > (cap - digit) / 10 ? cap : value * 10 + digit;
  }
  if (i == pos) return std::nullopt;
  pos = i;
  return value;
}

int ReadInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // The cap is one above INT_MAX, so -2147483648 is still told apart and returned as INT_MIN.
  const long long value = ReadDigits(text, i, static_cast<long long>(INT_MAX) + 1).value_or(0);
  if (negative) return value > INT_MAX ? INT_MIN : static_cast<int>(-value);
  return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

}  // namespace platform
