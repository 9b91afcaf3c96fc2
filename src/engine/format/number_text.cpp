/*
 * Reads and prints decimal numbers with its own arithmetic. Reading gathers digits in a 64-bit
 * integer and scales once by a power of ten; printing turns the double into a big integer, scales
 * and rounds that, and only then makes digits, so the one rounding happens on the exact binary
 * value.
 */
#include "engine/format/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tyxo::fmt {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Powers up to 1e22 are exact in a double, so the table adds no error; a larger n multiplies in
// steps of 1e22 and ends at infinity for n = 400.
double Pow10(int n) {
  static constexpr double kExact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                      1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  double r = 1;
  while (n > 22) {
    r *= 1e22;
    n -= 22;
  }
  return r * kExact[n];
}

// An unsigned integer of any size, little-endian 32-bit limbs.
class BigUint {
 public:
  explicit BigUint(std::uint64_t v) {
    while (v) {
      limbs_.push_back(static_cast<std::uint32_t>(v));
      v >>= 32;
    }
  }
  bool IsZero() const { return limbs_.empty(); }
  void MulSmall(std::uint32_t m) {
    std::uint64_t carry = 0;
    for (auto& l : limbs_) {
      std::uint64_t p = std::uint64_t{l} * m + carry;
      l = static_cast<std::uint32_t>(p);
      carry = p >> 32;
    }
    if (carry) limbs_.push_back(static_cast<std::uint32_t>(carry));
  }
  void ShiftLeft(int bits) {
    if (IsZero() || bits <= 0) return;
    // Whole limbs are inserted as zeros at the low end; the rest is a bit shift, skipped when it
    // is 0 because shifting by 32 is undefined.
    limbs_.insert(limbs_.begin(), static_cast<std::size_t>(bits / 32), 0u);
    int r = bits % 32;
    if (!r) return;
    std::uint32_t carry = 0;
    for (auto& l : limbs_) {
      std::uint32_t next = l >> (32 - r);
      l = (l << r) | carry;
      carry = next;
    }
    if (carry) limbs_.push_back(carry);
  }
  bool Bit(int i) const {
    std::size_t limb = static_cast<std::size_t>(i / 32);
    return limb < limbs_.size() && ((limbs_[limb] >> (i % 32)) & 1u);
  }
  void ShiftRight(int bits) {
    std::size_t drop = static_cast<std::size_t>(bits / 32);
    if (drop >= limbs_.size()) {
      limbs_.clear();
      return;
    }
    limbs_.erase(limbs_.begin(), limbs_.begin() + static_cast<std::ptrdiff_t>(drop));
    int r = bits % 32;
    if (r) {
      for (std::size_t i = 0; i < limbs_.size(); ++i) {
        // Going upwards, limbs_[i + 1] still has its old value when its low bits are taken.
        std::uint32_t hi = i + 1 < limbs_.size() ? limbs_[i + 1] << (32 - r) : 0u;
        limbs_[i] = (limbs_[i] >> r) | hi;
      }
    }
    Trim();
  }
  void AddOne() {
    for (auto& l : limbs_)
      if (++l != 0) return;
    limbs_.push_back(1);
  }
  std::string ToDecimal() const {
    if (IsZero()) return "0";
    std::vector<std::uint32_t> v = limbs_;
    std::string rev;
    while (!v.empty()) {
      // Divide by 10^9 and emit nine digits of the remainder.
      std::uint64_t rem = 0;
      for (std::size_t i = v.size(); i-- > 0;) {
        std::uint64_t cur = (rem << 32) | v[i];
        // The quotient fits 32 bits because rem is below 10^9 before each step.
        v[i] = static_cast<std::uint32_t>(cur / 1000000000u);
        rem = cur % 1000000000u;
      }
      while (!v.empty() && v.back() == 0) v.pop_back();
      for (int d = 0; d < 9; ++d) {
        rev += static_cast<char>('0' + rem % 10);
        rem /= 10;
        // Only the top chunk may stop early; lower chunks need all nine digits, or their inner
        // zeros would be lost.
        if (v.empty() && rem == 0) break;
      }
    }
    return std::string(rev.rbegin(), rev.rend());
  }

 private:
  void Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }
  std::vector<std::uint32_t> limbs_;
};

}  // namespace

double ReadDecimal(std::string_view text, std::size_t& pos) {
  std::uint64_t mant = 0;
  int digits = 0, exp10 = 0;
  auto take = [&](char c, bool fraction) {
    // Nineteen significant digits always fit in 64 bits, and leading zeros are not counted. Later
    // integer digits only raise the exponent, later fraction digits are dropped. "0.05" gives mant
    // 5 and exp10 -2, so 5 / 100.
    if (digits < 19) {
      mant = mant * 10 + static_cast<std::uint64_t>(c - '0');
      if (mant) ++digits;
      if (fraction) --exp10;
    } else if (!fraction) {
      ++exp10;
    }
  };
  while (pos < text.size() && IsDigit(text[pos])) take(text[pos++], false);
  // A point without a digit after it is left unread for the caller.
  if (pos + 1 < text.size() && text[pos] == '.' && IsDigit(text[pos + 1])) {
    ++pos;
    while (pos < text.size() && IsDigit(text[pos])) take(text[pos++], true);
  }
  double m = static_cast<double>(mant);
  if (exp10 >= 0) return m * Pow10(std::min(exp10, 400));
  return m / Pow10(std::min(-exp10, 400));
}

double FirstNumber(std::string_view s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (!IsDigit(s[i])) continue;
    bool negative = i > 0 && s[i - 1] == '-';
    double v = ReadDecimal(s, i);
    return negative ? -v : v;
  }
  return 0;
}

std::string FormatFixed(double x, int width, int decimals) {
  decimals = std::clamp(decimals, 0, 30);
  if (!std::isfinite(x)) x = 0;
  bool negative = std::signbit(x);
  x = std::fabs(x);
  // x = mant * 2^e exactly.
  int e2 = 0;
  double frac = std::frexp(x, &e2);
  // frac has at most 53 significant bits, so scaling by 2^53 gives an exact integer.
  auto mant = static_cast<std::uint64_t>(std::ldexp(frac, 53));
  int e = e2 - 53;
  BigUint n(mant);
  for (int i = 0; i < decimals; ++i) n.MulSmall(10);
  if (e >= 0) {
    n.ShiftLeft(e);
  } else {
    // The highest bit about to be shifted out tells whether the rest is at least one half, so it
    // must be read before the shift. For 0.125 with 2 decimals, 12.5 becomes 12, then 13.
    bool half = n.Bit(-e - 1);
    n.ShiftRight(-e);
    if (half) n.AddOne();
  }
  std::string digits = n.ToDecimal();
  // At least one digit must stand before the point: "13" with 2 decimals becomes "013", then
  // "0.13".
  if (digits.size() < static_cast<std::size_t>(decimals) + 1)
    digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
  if (decimals > 0) digits.insert(digits.size() - static_cast<std::size_t>(decimals), 1, '.');
  // A value that rounds to zero loses its sign, so -0.004 with 2 decimals prints "0.00".
  if (negative && !n.IsZero()) digits.insert(0, 1, '-');
  if (width > 0 && digits.size() < static_cast<std::size_t>(width))
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), ' ');
  return digits;
}

void AppendZeroPadded(std::string& out, long long v, int width) {
  char buf[24];
  int n = 0;
  bool negative = v < 0;
  // Negating in unsigned arithmetic also works for the smallest long long, whose positive
  // counterpart does not fit.
  unsigned long long u = negative ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  do {
    buf[n++] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u);
  if (negative) out += '-';
  // The sign does not count towards width: -5 with width 3 gives "-005".
  for (int i = n; i < width; ++i) out += '0';
  while (n > 0) out += buf[--n];
}

}  // namespace tyxo::fmt
