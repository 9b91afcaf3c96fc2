/*
 * Checks byte conversions between the OEM page, Windows-1252, Unicode and UTF-8, with whole-range
 * properties first and chosen characters after. The tests share no state, so their order is free.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/codepage.h"

TEST(CodePage, OemAnsiTablesArePermutationsThatRoundTrip) {
  std::set<int> seenA, seenO;
  for (int b = 0; b < 256; ++b) {
    auto ub = static_cast<unsigned char>(b);
    EXPECT_EQ(platform::AnsiToOemByte(platform::OemToAnsiByte(ub)), ub);
    seenA.insert(platform::OemToAnsiByte(ub));
    seenO.insert(platform::AnsiToOemByte(ub));
  }
  // A set drops duplicates, so 256 entries from 256 inputs mean no two bytes share a target; one
  // collision would leave 255.
  EXPECT_EQ(seenA.size(), 256u);
  EXPECT_EQ(seenO.size(), 256u);
}

TEST(CodePage, MatchesPublishedCharacters) {
  struct Case {
    unsigned char oem, ansi;
    char16_t unicode;
  } cases[] = {
      {0x82, 0xE9, 0x00E9},  // e acute
      {0x80, 0xC7, 0x00C7},  // C cedilla
      {0xA4, 0xF1, 0x00F1},  // n tilde
      {0xE1, 0xDF, 0x00DF},  // sharp s
      {0x9C, 0xA3, 0x00A3},  // pound sign
      {0xAA, 0xAC, 0x00AC},  // not sign, the program's command delimiter
      {0xFF, 0xA0, 0x00A0},  // no-break space
      {'A', 'A', u'A'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::OemToAnsiByte(c.oem), c.ansi) << int(c.oem);
    // The Unicode lookup starts from the Windows-1252 byte: OEM 0x82 becomes 0xE9, then U+00E9.
    EXPECT_EQ(platform::Win1252ToUnicode(c.ansi), c.unicode) << int(c.ansi);
  }
  EXPECT_EQ(platform::Win1252ToUnicode(0x80), 0x20AC);  // euro
  EXPECT_EQ(platform::Win1252ToUnicode(0x93), 0x201C);  // left double quote
  EXPECT_EQ(platform::Win1252ToUnicode(0x81), 0x0081);  // undefined: the C1 control
}

TEST(CodePage, Utf8RoundTripOfEveryByte) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  bool lossless = false;
  // Undefined bytes such as 0x81 survive because they pass through as C1 controls.
  EXPECT_EQ(platform::Utf8ToWin1252(platform::Win1252ToUtf8(all), &lossless), all);
  EXPECT_TRUE(lossless);
  EXPECT_EQ(platform::Win1252ToUtf8("\x80"), "\xE2\x82\xAC");
  // Three UTF-8 bytes form one character, hence a single "?".
  EXPECT_EQ(platform::Utf8ToWin1252("\xE4\xB8\xAD", &lossless), "?");  // a CJK character
  EXPECT_FALSE(lossless);
}

TEST(CodePage, UpperCaseFollowsWindows1252) {
  // 0xFF goes to 0x9F, since subtracting 0x20 would give sharp s, which itself stays unchanged.
  EXPECT_EQ(platform::UpperWin1252("caf\xE9 \x9A\xFF\xDF"), "CAF\xC9 \x8A\x9F\xDF");
  EXPECT_TRUE(platform::SameIgnoringCase("caf\xE9 bk", "CAF\xC9 BK"));
  EXPECT_FALSE(platform::SameIgnoringCase("bk", "bk "));
  EXPECT_FALSE(platform::SameIgnoringCase("bk", "mu"));
  EXPECT_EQ(platform::LowerWin1252("\xC0\xD7"), "\xE0\xD7");  // the multiplication sign stays
}
