#include "defs/fdt_text_file.h"

#include <gtest/gtest.h>

namespace {

// A definition line: the name in columns 1-30, the codes in 31-50, the tokens from 51.
std::string Line(const std::string& name, const std::string& codes, const std::string& tokens) {
  std::string line = name;
  line.resize(30, ' ');
  line += codes;
  line.resize(50, ' ');
  return line + tokens;
}

std::vector<std::string> Tags(const std::vector<Fdt21Record>& records) {
  std::vector<std::string> out;
  for (const Fdt21Record& r : records) out.push_back(r.tag);
  return out;
}

}  // namespace

// A line with the codes a, b and c: three subfield definitions in column order.
TEST(FdtTextFile, LineWithSubfieldCodes) {
  const Fdt21Record r = FdtTextFile::ParseLine(Line("Title statement", "abc", "245 0 0 0"));
  EXPECT_EQ(r.tag, "245");
  EXPECT_EQ(r.name, "Title statement");
  EXPECT_EQ(r.repeatable, "0");
  EXPECT_EQ(r.hasSubfields, "1");
  EXPECT_EQ(r.fixedLength, "0");
  EXPECT_EQ(r.indicator1, std::vector<std::string>{"^n?"});
  EXPECT_EQ(r.indicator2, std::vector<std::string>{"^n?"});
  EXPECT_EQ(r.subfields,
            (std::vector<std::string>{"^ca^o1^r0^l0^w0", "^cb^o2^r0^l0^w0", "^cc^o3^r0^l0^w0"}));
  EXPECT_TRUE(r.typeCode.empty());
  EXPECT_TRUE(r.manualRef.empty());
  // Blanks between the codes are dropped; the orders follow what is left.
  const Fdt21Record gap = FdtTextFile::ParseLine(Line("Subject", "a c", "650 0 0 1"));
  EXPECT_EQ(gap.subfields, (std::vector<std::string>{"^ca^o1^r0^l0^w0", "^cc^o2^r0^l0^w0"}));
  EXPECT_EQ(gap.repeatable, "1");
}

// Without codes the one 100 occurrence names the field.
TEST(FdtTextFile, LineWithoutSubfieldCodes) {
  const Fdt21Record r = FdtTextFile::ParseLine(Line("Control number", "", "1 12 X 0"));
  EXPECT_EQ(r.tag, "001");
  EXPECT_EQ(r.hasSubfields, "0");
  EXPECT_EQ(r.subfields, std::vector<std::string>{"^nControl number^o1^r0^l0^w0"});
}

TEST(FdtTextFile, TagTokensBelow100HaveThreeDigits) {
  const std::pair<const char*, const char*> cases[] = {
      {"8", "008"}, {"08", "008"}, {"008", "008"}, {"20", "020"}, {"0", "000"},
      {"245", "245"}, {"0245", "0245"}, {"1006", "1006"}, {"8a", "8a"}, {"", ""},
  };
  for (const auto& [token, tag] : cases) EXPECT_EQ(FdtTextFile::PaddedTag(token), tag) << token;
}

// Lines that end before their columns give what they hold.
TEST(FdtTextFile, ShortLinesStillGiveADefinition) {
  const Fdt21Record nameOnly = FdtTextFile::ParseLine("Note   ");
  EXPECT_EQ(nameOnly.name, "Note");
  EXPECT_EQ(nameOnly.tag, "");
  EXPECT_EQ(nameOnly.repeatable, "0");
  EXPECT_EQ(nameOnly.hasSubfields, "0");
  const Fdt21Record codes = FdtTextFile::ParseLine(Line("Note", "ab", "").substr(0, 33));
  EXPECT_EQ(codes.hasSubfields, "1");
  EXPECT_EQ(codes.subfields.size(), 2u);
  const Fdt21Record tagOnly = FdtTextFile::ParseLine(Line("Note", "a", "500"));
  EXPECT_EQ(tagOnly.tag, "500");
  EXPECT_EQ(tagOnly.repeatable, "0");
  EXPECT_EQ(FdtTextFile::ParseLine("").name, "");
}

// The header goes with the "***" line, whatever they hold; the section ends at the first empty
// line; carriage returns are dropped, and a "*" in a column is dropped without moving the columns.
TEST(FdtTextFile, HeaderSectionAndEnd) {
  const std::string text = "Field definitions of BIBLIO\r\n  ** notes: 245 * \r\n*** section ***\r\n" +
                           Line("Title*", "a*b", "245 0 0 0") + "\r\n" + Line("Note", "a", "500 0 0 1") +
                           "\r\n\r\n" + Line("After the end", "", "900 0 0 0") + "\r\n";
  const std::vector<Fdt21Record> records = FdtTextFile::Parse(text);
  EXPECT_EQ(Tags(records), (std::vector<std::string>{"245", "500"}));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].name, "Title");
  EXPECT_EQ(records[0].subfields.size(), 2u);
  EXPECT_EQ(records[1].repeatable, "1");
  EXPECT_EQ(records[1].name, "Note");
}

TEST(FdtTextFile, SectionsWithoutDefinitions) {
  EXPECT_TRUE(FdtTextFile::Parse("header\n***").empty());
  EXPECT_TRUE(FdtTextFile::Parse("header\n***\n").empty());
  EXPECT_TRUE(FdtTextFile::Parse("header\n***\n\n" + Line("Note", "a", "500 0 0 1")).empty());
  EXPECT_TRUE(FdtTextFile::Parse("").empty());
}

// A last line without a line feed is read; a text without "***" is all definitions, its first
// line whole.
TEST(FdtTextFile, LastLineAndNoHeader) {
  const std::string lines = Line("Title", "ab", "245 0 0 0") + "\n" + Line("Note", "a", "500 0 0 1");
  EXPECT_EQ(Tags(FdtTextFile::Parse("***\n" + lines)), (std::vector<std::string>{"245", "500"}));
  const std::vector<Fdt21Record> plain = FdtTextFile::Parse(lines);
  EXPECT_EQ(Tags(plain), (std::vector<std::string>{"245", "500"}));
  EXPECT_EQ(plain[0].name, "Title");
}
