#pragma once
// Decimal numbers read from text without the C library's locale: the one home of the program's
// digit loops.
#include <climits>
#include <cstddef>
#include <optional>
#include <string_view>

namespace platform {

// The digits at text[pos] on as a value, pos moved past all of them; the value stops growing
// at cap (longer numbers saturate). nullopt, pos unchanged, when text[pos] is no digit.
std::optional<long long> ReadDigits(std::string_view text, std::size_t& pos, long long cap = LLONG_MAX);

// The number the text starts with, as atoi reads it: white space skipped, an optional sign,
// the digits; saturated to the int range; 0 without digits.
int ReadInt(std::string_view text);

}  // namespace platform
