/*
 * Checks how one code record becomes a display line and how a leader position definition is read
 * from its record. CodeListLine joins field 2 and a description field, falling back to field 3.
 * The leader functions test the number in field 1 and take table, key and description field from
 * subfields of field 100.
 */
#include "db/code_list.h"

#include <gtest/gtest.h>

#include "db/leader_positions.h"

namespace {
tyxo::Record Rec(std::vector<tyxo::Field> fields) {
  tyxo::Record r;
  r.fields = std::move(fields);
  return r;
}
}  // namespace

TEST(CodeList, Lines) {
  struct Case {
    const char* name;
    tyxo::Record rec;
    char descField;
    std::string want;
  } cases[] = {
      {"description field named by a digit", Rec({{1, "LDR06"}, {2, "a"}, {3, "Text"}, {4, "Texte"}}), '4',
       "a - Texte"},
      {"field 3 when the description field is absent", Rec({{2, "a"}, {3, "Language material"}}), '4',
       "a - Language material"},
      {"field 3 when the description field is empty", Rec({{2, "c"}, {3, "Notated music"}, {5, ""}}), '5',
       "c - Notated music"},
      {"a blank names no field", Rec({{2, "m"}, {3, "Monograph"}}), ' ', "m - Monograph"},
      {"a letter names no field", Rec({{2, "m"}, {3, "Monograph"}}), 'x', "m - Monograph"},
      {"no code, no description", Rec({}), '3', " - "},
      {"first occurrences, converted", Rec({{2, "\x82"}, {2, "z"}, {3, "\x82t\x82"}, {3, "other"}}), '3',
       "\xE9 - \xE9t\xE9"},
  };
  for (const auto& c : cases) EXPECT_EQ(CodeListLine(c.rec, c.descField), c.want) << c.name;
}

TEST(CodeList, LeaderPositionEntries) {
  tyxo::Record r = Rec({{1, "3006"}, {100, "^o1^r0^l1^w3^xcodes^kLDR06^f14"}, {100, "^xother^f25"}});
  // With base 3000, 3006 and 3018 are inside and 3019 is outside. A number below the base, such as
  // 3006 for 3007, is outside too.
  EXPECT_TRUE(InLeaderPositionRange(r, 3000));
  EXPECT_FALSE(InLeaderPositionRange(r, 3007));
  EXPECT_TRUE(InLeaderPositionRange(Rec({{1, "3018"}}), 3000));
  EXPECT_FALSE(InLeaderPositionRange(Rec({{1, "3019"}}), 3000));
  EXPECT_FALSE(InLeaderPositionRange(Rec({{2, "no tag"}}), 0));
  LeaderPositionDef d = MakeLeaderPositionDef(r);
  EXPECT_EQ(d.table, "codes");
  EXPECT_EQ(d.key, "LDR06");
  // The second character of ^f counts: 14 gives '4', while a single 4 or no ^f gives a blank.
  EXPECT_EQ(d.descField, '4');
  EXPECT_EQ(MakeLeaderPositionDef(Rec({{100, "^xcodes^f4"}})).descField, ' ');
  EXPECT_EQ(MakeLeaderPositionDef(Rec({{100, "^xcodes"}})).descField, ' ');
}
