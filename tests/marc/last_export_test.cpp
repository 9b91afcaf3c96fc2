// The last-export bookkeeping in a catalogue's settings file: finding a key at any line start,
// replacing its value in place or appending its line, and the file read whole and written back.
#include <gtest/gtest.h>

#include <filesystem>

#include "marc/last_export.h"
#include "testkit.h"

using last_export::KeyValue;
using last_export::ReplaceKeyValue;

namespace {

// Exercises the bookkeeping at two levels. KeyValue and ReplaceKeyValue work on a string, while
// LoadLastExport and SaveLastExport do the same with a settings file on a temporary drive. Saving
// replaces the value of a key that is there and appends a line for one that is not; the tests
// compare the complete text to prove that the other lines survive byte for byte. The keys are
// written with their "=", so the value begins directly behind the match.
constexpr std::string_view kDate = "LASTEXPORTDATE=";
constexpr std::string_view kTag = "LASTEXPORTTAG=";

}  // namespace

TEST(LastExportKeys, FoundAtEveryLineStartUpToTheLineEnd) {
  struct Case {
    std::string text;
    std::optional<std::string> date;
  };
  const Case cases[] = {
      {"LDR=1000\r\nWKST=BOOKS\r\n", std::nullopt},
      {"LASTEXPORTDATE=20240101093005\r\nLDR=1000\r\n", "20240101093005"},  // on line 1
      {"LDR=1000\r\nLASTEXPORTDATE=20240101093005\r\n", "20240101093005"},
      {"LDR=1000\nLASTEXPORTDATE=20240101093005\nWKST=BOOKS\n", "20240101093005"},  // LF only
      {"LDR=1000\r\nLASTEXPORTDATE=20240101093005", "20240101093005"},  // no line end at the end
      {"LDR=1000\r\nLASTEXPORTDATE=\r\n", ""},
      {"LDR=1000\r\nXLASTEXPORTDATE=1\r\n", std::nullopt},  // not at a line start
      {"LDR=1000\r\nLASTEXPORTDATE=1\r\nLASTEXPORTDATE=2\r\n", "1"},  // the first line wins
  };
  // No value and an empty value are different results: a missing key gives nullopt,
  // "LASTEXPORTDATE=" followed by a line end gives "".
  for (const Case& c : cases) EXPECT_EQ(KeyValue(c.text, kDate), c.date) << c.text;
}

TEST(LastExportKeys, ReplacedInPlaceOrAppendedAsALineOfItsOwn) {
  struct Case {
    std::string text, expected;
  };
  const Case cases[] = {
      // Absent: appended with the file's own line end.
      {"LDR=1000\r\n", "LDR=1000\r\nLASTEXPORTDATE=T\r\n"},
      {"LDR=1000\n", "LDR=1000\nLASTEXPORTDATE=T\n"},
      {"LDR=1000", "LDR=1000\r\nLASTEXPORTDATE=T\r\n"},
      // Present: the value up to the end of its line, nothing else.
      {"LASTEXPORTDATE=old\r\nLDR=1000\r\n", "LASTEXPORTDATE=T\r\nLDR=1000\r\n"},
      {"LDR=1000\nLASTEXPORTDATE=older value\nWKST=B\n", "LDR=1000\nLASTEXPORTDATE=T\nWKST=B\n"},
      {"LDR=1000\r\nLASTEXPORTDATE=old", "LDR=1000\r\nLASTEXPORTDATE=T"},
      {"LDR=1000\r\nLASTEXPORTDATE=\r\n", "LDR=1000\r\nLASTEXPORTDATE=T\r\n"},
  };
  // When the text has no line end to copy, as in "LDR=1000", CR LF is used both to finish that
  // line and to end the new one.
  for (const Case& c : cases) EXPECT_EQ(ReplaceKeyValue(c.text, kDate, "T"), c.expected) << c.text;
}

// Put and Text reach the file through the temporary folder, the code under test through its C:
// path; both names lead to the same file.
struct LastExportFileTest : ::testing::Test {
  testkit::TempFolder tmp;
  const std::string path = "C:\\cat\\quorvel\\quorvel2.cip";
  void Put(const std::string& text) { tmp.Write("c/cat/quorvel/quorvel2.cip", text); }
  std::string Text() { return tmp.Read("c/cat/quorvel/quorvel2.cip"); }
};

TEST_F(LastExportFileTest, AFileWithoutTheKeysGainsBothLinesAndASecondExportReplacesThem) {
  Put("LDR=1000\r\nWKST=\"BOOKS\"\r\n");
  // Loading reports a missing key as an empty string, so at this level it can't be told from an
  // empty value.
  EXPECT_EQ(last_export::LoadLastExport(path).date, "");
  ASSERT_TRUE(last_export::SaveLastExport(path, "20261218093005", "245"));
  EXPECT_EQ(Text(), "LDR=1000\r\nWKST=\"BOOKS\"\r\nLASTEXPORTDATE=20261218093005\r\nLASTEXPORTTAG=245\r\n");
  // An empty tag is stored as 005, and that is what the next load returns.
  ASSERT_TRUE(last_export::SaveLastExport(path, "20261219100000", ""));
  EXPECT_EQ(Text(), "LDR=1000\r\nWKST=\"BOOKS\"\r\nLASTEXPORTDATE=20261219100000\r\nLASTEXPORTTAG=005\r\n");
  const last_export::Record r = last_export::LoadLastExport(path);
  EXPECT_EQ(r.date, "20261219100000");
  EXPECT_EQ(r.tag, "005");
}

TEST_F(LastExportFileTest, KeysOnLineOneAndLfOnlyFilesKeepEveryLine) {
  // The keys stand in the opposite order to the one in which they are appended, with another line
  // between them. Each must be replaced where it is, and the LF line ends must stay LF.
  Put("LASTEXPORTTAG=008\nLDR=1000\nLASTEXPORTDATE=20200101000000\nWKST=BOOKS\n");
  EXPECT_EQ(last_export::LoadLastExport(path).tag, "008");
  ASSERT_TRUE(last_export::SaveLastExport(path, "20261218093005", "1006"));
  EXPECT_EQ(Text(), "LASTEXPORTTAG=1006\nLDR=1000\nLASTEXPORTDATE=20261218093005\nWKST=BOOKS\n");
  // One key present, the other missing: the missing one is added, the other replaced.
  Put("LDR=1000\r\nLASTEXPORTDATE=20200101000000\r\nWKST=BOOKS");
  ASSERT_TRUE(last_export::SaveLastExport(path, "20261218093005", "245"));
  // "WKST=BOOKS" had no line end, so it gets one before the tag line is added; otherwise the two
  // would run together.
  EXPECT_EQ(Text(), "LDR=1000\r\nLASTEXPORTDATE=20261218093005\r\nWKST=BOOKS\r\nLASTEXPORTTAG=245\r\n");
}

TEST_F(LastExportFileTest, AFileOfMoreThanTenThousandBytesIsKeptWhole) {
  std::string text = "LDR=1000\r\n";
  // Fills the file past 12,000 bytes before the date key is written, so the key and the line after
  // it lie beyond the first ten thousand.
  for (int i = 0; text.size() < 12000; ++i) text += "; comment line " + std::to_string(i) + " of the settings\r\n";
  text += "LASTEXPORTDATE=20200101000000\r\nLAST=end\r\n";
  Put(text);
  EXPECT_EQ(last_export::LoadLastExport(path).date, "20200101000000");
  ASSERT_TRUE(last_export::SaveLastExport(path, "20261218093005", "245"));
  std::string expected = text;
  // Both timestamps have 14 digits, so nothing after the date moves; the tag key is missing and
  // comes last.
  expected.replace(expected.find("20200101000000"), 14, "20261218093005");
  EXPECT_EQ(Text(), expected + "LASTEXPORTTAG=245\r\n");
}

TEST_F(LastExportFileTest, AMissingOrOneByteFileIsNotRecorded) {
  // Saving fails when there is no settings file, and must not create one.
  EXPECT_FALSE(last_export::SaveLastExport(path, "20261218093005", "245"));
  EXPECT_FALSE(std::filesystem::exists(tmp.DriveC() + "/cat/quorvel/quorvel2.cip"));
  EXPECT_EQ(last_export::LoadLastExport(path).date, "");
  // One byte is refused and left untouched, whereas the two bytes of a bare CR LF are accepted,
  // with the blank line kept ahead of the new ones.
  Put("\n");
  EXPECT_FALSE(last_export::SaveLastExport(path, "20261218093005", "245"));
  EXPECT_EQ(Text(), "\n");
  Put("\r\n");
  EXPECT_TRUE(last_export::SaveLastExport(path, "20261218093005", "245"));
  EXPECT_EQ(Text(), "\r\nLASTEXPORTDATE=20261218093005\r\nLASTEXPORTTAG=245\r\n");
}
