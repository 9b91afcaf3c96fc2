// Numbers of the format language, written and read by our own code.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/format/number_text.h"

namespace {

using tyxo::fmt::FirstNumber;
using tyxo::fmt::FormatFixed;

// Rounding goes by the exact value of the double: 0.125 is a true half and becomes 0.13, while
// 1.005 is stored slightly lower and becomes 1.00. NaN and infinity are written as zero.
TEST(FormatNumbers, FixedNotation) {
  struct Row {
    double x;
    // The width is a minimum, filled with spaces on the left. Decimals are held to the range 0 to
    // 30, so 99 acts as 30 and -3 as 0.
    int width, decimals;
    std::string text;
  };
  for (const auto& r : std::vector<Row>{
           {0, 0, 0, "0"},
           {3.14159, 0, 2, "3.14"},
           {2.5, 0, 0, "3"},    // halves round away from zero
           {-2.5, 0, 0, "-3"},
           {0.125, 0, 2, "0.13"},
           {1.005, 0, 2, "1.00"},  // the binary value lies below the half
           {-0.001, 0, 2, "0.00"},  // no sign on a zero
           {123, 6, 1, " 123.0"},
           {123456, 3, 0, "123456"},  // never cut to the width
           {-42, 5, 0, "  -42"},
           {0.5, 0, 0, "1"},
           {0.49999999999999994, 0, 0, "0"},
           {std::ldexp(1.0, 70), 0, 0, "1180591620717411303424"},
           {1e23, 0, 0, "99999999999999991611392"},
           {0.1, 0, 20, "0.10000000000000000555"},
           {9.995, 0, 2, "9.99"},
           {99.5, 4, 0, " 100"},
           {7, 0, 99, "7.000000000000000000000000000000"},  // at most 30 decimals
           {7, 0, -3, "7"},
           {std::numeric_limits<double>::quiet_NaN(), 3, 1, "0.0"},
           {std::numeric_limits<double>::infinity(), 0, 0, "0"},
       }) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(FormatFixed(r.x, r.width, r.decimals), r.text);
  }
  EXPECT_EQ(FormatFixed(1e300, 0, 0).size(), 301u);
  // The digits are those of the double nearest to 1e300, not zeros filled in after the seventeenth
  // digit.
  EXPECT_EQ(FormatFixed(1e300, 0, 0).substr(0, 20), "10000000000000000525");
}

// A minus counts only directly before the digit, so "- 3" gives 3. The number ends at a second
// point, and a text without digits gives 0.
TEST(FormatNumbers, FirstNumberInAText) {
  struct Row {
    std::string text;
    double value;
  };
  for (const auto& r : std::vector<Row>{
           {"12", 12},
           {"0.15", 0.15},
           {"abc-12.5x", -12.5},
           {"1.2.3", 1.2},
           {"x", 0},
           {"", 0},
           {"007", 7},
           {"c1851.", 1851},
           {"- 3", 3},
           {"2024 pages", 2024},
           {"0.0001", 0.0001},
       }) {
    SCOPED_TRACE(r.text);
    EXPECT_DOUBLE_EQ(FirstNumber(r.text), r.value);
  }
  // 23 digits fit neither a 64-bit integer nor the precision of a double; the value is rounded,
  // not wrapped.
  EXPECT_DOUBLE_EQ(FirstNumber("12345678901234567890123"), 1.2345678901234568e22);
}

}  // namespace
