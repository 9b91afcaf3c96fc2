// Parsing tagged record text into a field list.
#include "editor/field_list.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* name;
  std::string text;
  CFieldList expected;
};

void ExpectParsed(const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(CFieldList::Parse(c.text), c.expected) << c.name;
}

TEST(FieldList, ParsesEveryGroupInTextOrder) {
  ExpectParsed({
      {"the engine's dump", "<1>00012</1><245>10^aTitle</245>", {{"1", "00012"}, {"245", "10^aTitle"}}},
      {"directory tags keep their zeros", "<008>830101s2001</008><020>##^a97800</020>", {{"008", "830101s2001"}, {"020", "##^a97800"}}},
      {"occurrences of one tag", "<650>#0^aWhales</650><650>#0^aSeas</650>", {{"650", "#0^aWhales"}, {"650", "#0^aSeas"}}},
      {"an empty field", "<500></500><1>x</1>", {{"500", ""}, {"1", "x"}}},
      {"a tag's text inside the content", "<24>a<b>24</24><2>c</2>", {{"24", "a<b>24"}, {"2", "c"}}},
      {"bytes outside ASCII kept", "<245>10^aCaf\x82</245>", {{"245", "10^aCaf\x82"}}},
      {"text between groups passed over", "\r\n<1>a</1> junk <2>b</2>", {{"1", "a"}, {"2", "b"}}},
      {"nothing", "", {}},
      {"no group", "plain text", {}},
  });
}

// A group left open ends the list; the parse always comes to an end.
TEST(FieldList, AGroupWithoutItsClosingTagEndsTheList) {
  ExpectParsed({
      {"closing tag missing", "<1>a</1><245>10^aTitle<650>x</650>", {{"1", "a"}}},
      {"another tag closes", "<1>a</2><3>b</3>", {}},
      {"no end of the tag", "<1>a</1><245", {{"1", "a"}}},
      {"a lone bracket", "<", {}},
      {"closing tag before the content", "<1</1>>", {}},
      {"an empty tag", "<></><1>a</1>", {{"", ""}, {"1", "a"}}},
      {"cut short in the closing tag", "<1>a</1><2>b</", {{"1", "a"}}},
  });
}

}  // namespace
