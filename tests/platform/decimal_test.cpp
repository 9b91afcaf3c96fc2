// Decimal numbers read without the locale.
#include <gtest/gtest.h>

#include "platform/decimal.h"

TEST(Decimal, ReadIntReadsAsAtoiDoesAndSaturates) {
  struct Case {
    const char* text;
    int value;
  };
  // In "- 3" the space after the sign ends the number before any digit, giving 0. INT_MIN is read
  // exactly although its magnitude exceeds INT_MAX.
  for (const Case& c : std::vector<Case>{{"42", 42},
                                         {"  \t-17x", -17},
                                         {"+5", 5},
                                         {"", 0},
                                         {"abc", 0},
                                         {"- 3", 0},
                                         {"99999999999999999999", INT_MAX},
                                         {"-99999999999999999999", INT_MIN},
                                         {"-2147483648", INT_MIN}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(platform::ReadInt(c.text), c.value);
  }
}

TEST(Decimal, ReadDigitsMovesPastEveryDigitAndStopsGrowingAtItsCap) {
  std::size_t pos = 2;
  EXPECT_EQ(platform::ReadDigits("ab123c", pos), 123);
  EXPECT_EQ(pos, 5u);
  // At "c" the result is empty, not 0, and the position stays put.
  EXPECT_EQ(platform::ReadDigits("ab123c", pos), std::nullopt);
  EXPECT_EQ(pos, 5u);
  pos = 0;
  // The cap limits the value, not the reading: 123456 yields 1000, yet the position passes all six
  // digits.
  EXPECT_EQ(platform::ReadDigits("123456", pos, 1000), 1000);
  EXPECT_EQ(pos, 6u);
}
