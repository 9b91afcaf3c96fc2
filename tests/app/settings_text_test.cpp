#include "app/settings_text.h"

#include <gtest/gtest.h>

#include <string>

#include "testkit.h"

TEST(SettingsText, ValuesLoseOnlyTheCarriageReturnOfTheirLine) {
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  } cases[] = {
      {"CR LF line", "A=x\r\nDATA=\\cat\\\r\nB=y\r\n", "\\cat\\"},
      {"bare LF line", "A=x\nDATA=\\cat\\\nB=y\n", "\\cat\\"},
      {"last line without a line end", "A=x\r\nDATA=\\cat\\", "\\cat\\"},
      {"cut between CR and LF", "A=x\r\nDATA=\\cat\\\r", "\\cat\\"},
      {"empty value", "DATA=\r\nB=y\r\n", ""},
      {"one character", "DATA=a\nB=y\n", "a"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SettingsText(c.text).Value("DATA"), c.expected) << c.name;
  }
}

TEST(SettingsText, KeysMatchCaseSensitivelyAtLineStartsAndTheFirstLineWins) {
  SettingsText text("XDATA=no\r\ndata=no\r\n DATA=no\r\nNOTE DATA=no\r\nDATA=first\r\nDATA=second\r\n");
  EXPECT_EQ(text.Value("DATA"), "first");
  EXPECT_EQ(text.FindAll("DATA").size(), 2u);
  // "1=" is not "1001=", and a key needs its "=".
  SettingsText numbers("1001=a\r\n1=b\r\nLANG\r\n");
  EXPECT_EQ(numbers.Value("1"), "b");
  EXPECT_EQ(numbers.Value("1001"), "a");
  EXPECT_FALSE(numbers.Value("LANG").has_value());
}

TEST(SettingsText, AFirstLineHoldingASemicolonIsAComment) {
  EXPECT_FALSE(SettingsText("DATA=\\a\\ ; the data\r\nMSG=\\m\\\r\n").Value("DATA").has_value());
  EXPECT_EQ(SettingsText("; settings\r\nDATA=\\a\\\r\n").Value("DATA"), "\\a\\");
  EXPECT_EQ(SettingsText("DATA=\\a\\\r\n; later comment\r\n").Value("DATA"), "\\a\\");
  // A semicolon on a later line does not make the first line a comment.
  EXPECT_EQ(SettingsText("DATA=\\a\\\r\nX=;\r\n").Value("DATA"), "\\a\\");
  // Without any line feed the whole text is the first line.
  EXPECT_FALSE(SettingsText("DATA=a;b").Value("DATA").has_value());
}

TEST(SettingsText, TheSectionRuleDropsTheFirstLineStartingWithABracket) {
  // The header goes; the comment rule then looks at the line after it.
  EXPECT_EQ(SettingsText("[quorvel]\r\nDATA=\\a\\\r\n", true).Value("DATA"), "\\a\\");
  EXPECT_FALSE(SettingsText("[quorvel]\r\nDATA=\\a\\;x\r\n", true).Value("DATA").has_value());
  // Without the rule the header is a plain first line and does not hide anything.
  EXPECT_EQ(SettingsText("[quorvel]\r\nDATA=\\a\\\r\n", false).Value("DATA"), "\\a\\");
  // A "[" inside a line (a recent path, a comment) never joins two lines.
  SettingsText inside("; Quorvel [demo]\r\n1001=C:\\db[1]\\a.par\r\n1002=C:\\b.par\r\n[main]\r\nDATA=\\d\\\r\n", true);
  EXPECT_EQ(inside.Value("1001"), "C:\\db[1]\\a.par");
  EXPECT_EQ(inside.Value("1002"), "C:\\b.par");
  EXPECT_EQ(inside.Value("DATA"), "\\d\\");
  // Positions refer to the text as read, the header included.
  auto line = inside.Find("DATA");
  ASSERT_TRUE(line.has_value());
  EXPECT_EQ(inside.Text().substr(line->valueBegin, line->valueEnd - line->valueBegin), "\\d\\");
}

TEST(SettingsText, ValueAnywhereAndEntries) {
  SettingsText par("; books\r\nTITLE=Books\r\n2=\\cat\\books\\\r\n");
  EXPECT_EQ(par.ValueAnywhere("2"), "\\cat\\books\\");
  EXPECT_EQ(SettingsText("X12=\\a\\\r\n2=\\b\\\r\n").ValueAnywhere("2"), "\\a\\");

  SettingsText settings("LDR=5\r\n\r\nno equals here\r\nLIB=CODES\nK=a=b\r\n");
  auto entries = settings.Entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].key, "LDR");
  EXPECT_TRUE(entries[0].firstLine);
  EXPECT_EQ(entries[1].key, "LIB");
  EXPECT_EQ(entries[1].value, "CODES");
  EXPECT_FALSE(entries[1].firstLine);
  EXPECT_EQ(entries[2].key, "K");
  EXPECT_EQ(entries[2].value, "a=b");
  // A comment first line is no entry.
  EXPECT_TRUE(SettingsText("; A=B\r\n").Entries().empty());
}

TEST(SettingsText, LineEndFollowsTheFirstLine) {
  EXPECT_EQ(SettingsText("A=1\r\nB=2\n").LineEnd(), "\r\n");
  EXPECT_EQ(SettingsText("A=1\nB=2\r\n").LineEnd(), "\n");
  EXPECT_EQ(SettingsText("A=1").LineEnd(), "\r\n");
}

TEST(SettingsText, ReadsAtMostTenThousandBytes) {
  testkit::TempFolder tmp;
  std::string text = "A=1\r\n";
  text += std::string(SettingsText::kMaxBytes - text.size() - 4, ';') + "\r\n";
  text += "B=2\r\n";  // starts at byte 9,998: "B=" is read, its value is cut to nothing
  text += "C=3\r\n";  // beyond the limit
  tmp.Write("work/big.cip", text);
  auto read = SettingsText::Read("big.cip");
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->Text().size(), SettingsText::kMaxBytes);
  EXPECT_EQ(read->Value("A"), "1");
  EXPECT_EQ(read->Value("B"), "");
  EXPECT_FALSE(read->Value("C").has_value());
  EXPECT_FALSE(SettingsText::Read("missing.cip").has_value());
}

TEST(SettingsText, NumbersReadLikeDecimalText) {
  struct Case {
    const char* text;
    int value;
  } cases[] = {{"45", 45}, {" 5", 5}, {"-3", -3}, {"+7x", 7}, {"", 0}, {"abc", 0}, {"99999999999", 2147483647},
               {"-99999999999", -2147483647 - 1}};
  for (const auto& c : cases) EXPECT_EQ(SettingsNumber(c.text), c.value) << c.text;
}
