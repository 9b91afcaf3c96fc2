/*
 * Checks that a subfield is found by its code in either case, the first one winning, that
 * replacing changes only a subfield already present, and how the start of a text is read as a
 * number.
 */
#include "db/subfields.h"

#include <gtest/gtest.h>

TEST(Subfields, Lookup) {
  struct Case {
    std::string field;
    char code;
    std::optional<std::string> want;
  } cases[] = {
      {"^aSmith^d1950-", 'd', "1950-"},
      {"^aSmith^d1950-", 'a', "Smith"},
      {"^aSmith^d1950-", 'A', "Smith"},
      {"^ASmith", 'a', "Smith"},
      {"^afirst^asecond", 'a', "first"},
      {"10^aTitle", 'a', "Title"},
      {"^a^bx", 'a', ""},
      {"^aSmith", 'b', std::nullopt},
      {"^", 'a', std::nullopt},
      {"", 'a', std::nullopt},
  };
  for (const auto& c : cases) {
    auto got = FindSubfield(c.field, c.code);
    // Copying into an optional string keeps an empty subfield, as in ^a^bx, apart from a missing
    // one.
    EXPECT_EQ(got ? std::optional<std::string>(std::string(*got)) : std::nullopt, c.want) << c.field << " " << c.code;
  }
  EXPECT_EQ(ReplaceSubfield("^cz^o9^r0", 'o', "10"), "^cz^o10^r0");
  EXPECT_EQ(ReplaceSubfield("^cz", 'o', "1"), "^cz");
}

TEST(Subfields, DecimalValues) {
  struct Case {
    std::string text;
    int want;
  } cases[] = {{"40", 40},   {"008", 8},  {"  12x", 12}, {"-3", -3},      {"+7", 7},  {"", 0},
               {"x1", 0},    {"1 2", 1},  {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1}};
  // Values beyond int stop at its limits.
  for (const auto& c : cases) EXPECT_EQ(DecimalValue(c.text), c.want) << c.text;
}
