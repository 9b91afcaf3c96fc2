/*
 * Checks the text forms a worksheet is stored in: lines packed into ^1 to ^6 and unpacked again,
 * keys that join tag and type code, editor tabs, and the condition that selects a worksheet.
 * Packing and unpacking are not exact opposites, because blanks in the key are lost and help text
 * stays escaped.
 */
#include "db/fmt21_record.h"

#include <gtest/gtest.h>

// A ^ inside the default content or the help would read as the start of the next value, so it is
// stored as @.
TEST(Fmt21Record, LinePacking) {
  struct Case {
    const char* name;
    WorksheetLineValues line;
    std::string stored;
  } cases[] = {
      {"key alone", {"245", "", "", "", "", ""}, "^1245"},
      {"blanks of the key removed", {" 008 BK", "Fixed data", "1", "", "", ""}, "^1008BK^2Fixed data^31"},
      {"every value in order", {"650", "Subject", "0", "^aTopic", "Use ^a for the topic", "@CHECK650"},
       "^1650^2Subject^30^4@aTopic^5Use @a for the topic^6@CHECK650"},
      {"empty values left out", {"100", "", "", "^aName^d1950-", "", "v100"}, "^1100^4@aName@d1950-^6v100"},
  };
  for (const auto& c : cases) EXPECT_EQ(ComposeWorksheetLine(c.line), c.stored) << c.name;
}

// Values are found by marker, not by position, and a missing or non-numeric ^3 gives 0. Only the
// default content gets its ^ back; the @ of a validation such as @V245 belongs to it.
TEST(Fmt21Record, LineUnpacking) {
  struct Case {
    const char* name;
    std::string stored;
    WorksheetEntry want;
  } cases[] = {
      {"default content unescaped", "^1245^2Title^4@aA title", {"245", "Title", 0, "^aA title", "", ""}},
      {"help stays as stored", "^1650^5Use @a here^31", {"650", "", 1, "", "Use @a here", ""}},
      {"subfields in any order", "^6@V245^2Label^1245^32", {"245", "Label", 2, "", "", "@V245"}},
      {"^3 not a number", "^1020^3x", {"020", "", 0, "", "", ""}},
      {"fixed-length key", "^1008BK^2Books", {"008BK", "Books", 0, "", "", ""}},
      {"database text converted", "^1500^2Not\x82", {"500", "Not\xE9", 0, "", "", ""}},
  };
  for (const auto& c : cases) {
    WorksheetEntry e = DecodeWorksheetLine(c.stored);
    EXPECT_EQ(e.tagKey, c.want.tagKey) << c.name;
    EXPECT_EQ(e.label, c.want.label) << c.name;
    EXPECT_EQ(e.mandatory, c.want.mandatory) << c.name;
    EXPECT_EQ(e.defaultContent, c.want.defaultContent) << c.name;
    EXPECT_EQ(e.help, c.want.help) << c.name;
    EXPECT_EQ(e.validation, c.want.validation) << c.name;
  }
}

TEST(Fmt21Record, DefaultContentSurvivesARoundTrip) {
  WorksheetLineValues line{"245", "Title", "1", "10^aTitle :^bsubtitle", "Type ^a first", ""};
  WorksheetEntry e = DecodeWorksheetLine(ComposeWorksheetLine(line));
  EXPECT_EQ(e.defaultContent, line.defaultContent);
  EXPECT_EQ(e.help, "Type @a first");
  EXPECT_EQ(e.mandatory, 1);
}

// The leading digits are the tag and the rest is the type code, so 008BK gives 8 and "BK". The tag
// may have more than three digits.
TEST(Fmt21Record, LineKeys) {
  EXPECT_EQ(LineKeyTag("008BK"), 8);
  EXPECT_EQ(LineKeyTypeCode("008BK"), "BK");
  EXPECT_EQ(LineKeyTag("245"), 245);
  EXPECT_EQ(LineKeyTypeCode("245"), "");
  EXPECT_EQ(LineKeyTag("3006"), 3006);
  EXPECT_NE(ComposeWorksheetLine({"008BK", "", "", "", "", ""}), ComposeWorksheetLine({"008MU", "", "", "", "", ""}));
}

TEST(Fmt21Record, Tabs) {
  std::vector<WorksheetTab> tabs(fmt21::kEditorTabs);
  tabs[0] = {"Description", "001-299"};
  tabs[1] = {"", "300-399"};
  tabs[2] = {"Subjects", ""};
  // A tab without a title is dropped even if it has ranges, while a titled tab without ranges
  // keeps an empty ^r.
  EXPECT_EQ(ComposeTabs(tabs), (std::vector<std::string>{"^tDescription^r001-299", "^tSubjects^r"}));

  struct Case {
    std::string ranges;
    bool ok;
  } cases[] = {{"001-299,500", true}, {"999", true},     {"1000", false}, {"100-1000", false},
               {"100-200,1000", true}, {"", true},      {"0999-999", true}};
  // The value counts, not the number of digits: 0999 passes and 1000 alone does not.
  for (const auto& c : cases) EXPECT_EQ(TabRangeListAcceptable(c.ranges), c.ok) << c.ranges;
}

// The condition is wrapped in a format that prints OK or BAD. The output must be exactly OK, so a
// line break, a blank or lower case means the condition does not hold.
TEST(Fmt21Record, SelectionCondition) {
  EXPECT_EQ(SelectionConditionFormat("v245^a : 'Map'"), "if (v245^a : 'Map') then 'OK' else 'BAD'fi");
  EXPECT_TRUE(SelectionConditionHolds("OK"));
  for (const char* out : {"BAD", "", "OK\r\n", "ok", " OK"}) EXPECT_FALSE(SelectionConditionHolds(out)) << out;
}
