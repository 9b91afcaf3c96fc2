// The rules of the glyph actions that need no grid: the manual page, the content a code-list
// choice makes, the text of a repeated field.
#include <gtest/gtest.h>

#include "db/field_dictionary.h"
#include "editor/glyph_actions.h"

namespace {

using glyph_actions::ContentFromCodes;
using glyph_actions::ManualPageTarget;

// The # and what follows are dropped from the page name. Under a web base, found without regard to
// case, backslashes become slashes; under a drive path they stay.
TEST(GlyphRules, ManualPageUnderTheBaseOnly) {
  struct Case {
    const char* base;
    const char* ref;
    const char* target;  // nullptr: refused
  } cases[] = {
      {"C:\\manual\\", "b245.htm#a", "C:\\manual\\b245.htm"},
      {"C:\\manual\\", "bib\\b245.htm", "C:\\manual\\bib\\b245.htm"},
      {"https://example.org/marc/", "bib\\b245.htm#x", "https://example.org/marc/bib/b245.htm"},
      {"HTTP://example.org/", "b245.htm", "HTTP://example.org/b245.htm"},
      {"C:\\manual\\", "", nullptr},
      {"C:\\manual\\", "#a", nullptr},
      {"", "b245.htm", nullptr},
      {"C:\\manual\\", "..\\..\\etc\\passwd", nullptr},
      {"C:\\manual\\", "a\\..\\b.htm", nullptr},
      {"C:\\manual\\", "\\windows\\x.htm", nullptr},
      {"C:\\manual\\", "/etc/passwd", nullptr},
      {"C:\\manual\\", "D:\\other.htm", nullptr},
      {"https://example.org/", "javascript:alert(1)", nullptr},
      {"C:\\manual\\", "file:///etc/passwd", nullptr},
  };
  // Refused are an empty base, a name that is empty or only an anchor, and a name that starts at a
  // root, a drive or a scheme. A ".." is refused even where the path would stay under the base, as
  // in "a\..\b.htm".
  for (const Case& c : cases) {
    const std::optional<std::string> got = ManualPageTarget(c.base, c.ref);
    // The refused cases need a branch of their own, because a std::string must not be built from a
    // null pointer.
    if (c.target) {
      EXPECT_EQ(got, std::optional<std::string>(c.target)) << c.ref;
    } else {
      EXPECT_EQ(got, std::nullopt) << c.base << " + " << c.ref;
    }
  }
}

TEST(GlyphRules, ContentFromChosenCodes) {
  struct Case {
    const char* options;
    int length;
    const char* current;
    const char* expected;
    bool occurrences;
  } cases[] = {
      {"add:", 3, "x", "xab", false},
      {"multi:add:", 0, "x", "xabc", false},
      {"add:<>:", 4, "", "<a><", false},
      {"<>:", 0, "old", "<a><b><c>", false},
      {"//:", 0, "", "/a//b//c/", false},
      {"<>://:", 0, "", "<a><b><c>", false},
      {"", 0, "old", "abc", false},
      {"repeat://:", 0, "", "/a/%/b/%/c/", true},
      {"multi:repeat:", 0, "", "a%b%c", true},
  };
  const std::vector<std::string> codes = {"a", "b", "c"};
  for (const Case& c : cases) {
    // With "add:" the codes follow the current text, otherwise they replace it. The cut comes
    // last: "x" plus "abc" at length 3 is "xab", and "<a><b><c>" at 4 is "<a><", splitting a pair.
    // Length 0 means no cut. If both kinds of marks are given, "<>" wins.
    const glyph_actions::CodeListContent got = ContentFromCodes(c.options, c.length, c.current, codes, '%');
    EXPECT_EQ(got.text, c.expected) << c.options;
    EXPECT_EQ(got.asOccurrences, c.occurrences) << c.options;
  }
  // The pieces of "repeat:" are joined by the delimiter the configuration sets.
  EXPECT_EQ(ContentFromCodes("repeat:", 0, "", {"a", "b"}, '|').text, "a|b");
}

TEST(GlyphRules, RepeatedFieldTakesBlankIndicatorsWhenTheFieldHasThem) {
  FieldDef withIndicators;
  // A single indicator count is enough for the field to have indicators, and the text then begins
  // with two blanks, not one.
  withIndicators.indicator1Count = 1;
  withIndicators.indicator1[0].value = "0";
  FieldDef without;
  EXPECT_EQ(glyph_actions::RepeatedFieldText(withIndicators, "10^aText"), "##^aText");
  EXPECT_EQ(glyph_actions::RepeatedFieldText(withIndicators, "##"), "##");
  EXPECT_EQ(glyph_actions::RepeatedFieldText(withIndicators, ""), "##");
  // Whatever stands before the first ^ is replaced, not added to: one character gives "##" just as
  // two do.
  EXPECT_EQ(glyph_actions::RepeatedFieldText(withIndicators, "#^aText"), "##^aText");
  // A field without indicators keeps its default content whole, its first subfield included.
  EXPECT_EQ(glyph_actions::RepeatedFieldText(without, "^aText"), "^aText");
  EXPECT_EQ(glyph_actions::RepeatedFieldText(without, ""), "");
}

}  // namespace
