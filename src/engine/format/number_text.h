#pragma once
// Internal to src/engine: numbers of the format language, read and written without the C library's
// locale-dependent conversions.
#include <cstddef>
#include <string>
#include <string_view>

namespace tyxo::fmt {

// Reads digits, optionally followed by "." and more digits, starting at text[pos] (a digit);
// pos moves past them.
double ReadDecimal(std::string_view text, std::size_t& pos);

// The first number in s: its first run of digits with an optional fraction, negative when a "-"
// stands right before it; 0 when s holds no digit.
double FirstNumber(std::string_view s);

// x rounded half away from zero to `decimals` fraction digits (0..30), right-aligned in at
// least `width` characters. The digits are those of the exact binary value. A value that is not
// finite prints as 0.
std::string FormatFixed(double x, int width, int decimals);

// Appends v in decimal, zero-padded on the left to at least width digits.
void AppendZeroPadded(std::string& out, long long v, int width);

}  // namespace tyxo::fmt
