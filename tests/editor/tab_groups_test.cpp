/*
 * Checks how lists of tag ranges become tab groups and how a per-tag code table keeps its entries.
 * Parsed ranges are compared as text through one helper, so a case fails on a wrong bound, order
 * or count alike.
 */
#include "editor/tab_groups.h"

#include <gtest/gtest.h>

#include "editor/fixed_field_codes.h"

namespace {

std::string Ranges(const std::vector<TagRange>& rs) {
  std::string s;
  for (const TagRange& r : rs) s += (s.empty() ? "" : " ") + std::to_string(r.from) + "-" + std::to_string(r.to);
  return s;
}

}  // namespace

// Leading zeros don't make a number octal: "020" gives 20, not 16. An empty list still yields one
// range, 0-0.
TEST(TabRangeList, Parsing) {
  struct Case {
    const char* list;
    const char* ranges;
  } cases[] = {
      {"100-199,245,600-699", "100-199 245-245 600-699"},
      {"245", "245-245"},
      {"", "0-0"},
      {"001-099", "1-99"},
      {"245,250,260", "245-245 250-250 260-260"},
      {"020,100-199", "20-20 100-199"},
      {"x45", "0-0"},  // a piece that does not start with digits reads as 0
      {"24,300", "24-24 300-300"},
  };
  for (const Case& c : cases) EXPECT_EQ(Ranges(tab_groups::ParseRangeList(c.list)), c.ranges) << c.list;
}

TEST(TabGroups, TenDefaultGroups) {
  std::vector<TabGroup> groups = tab_groups::DefaultGroups();
  ASSERT_EQ(groups.size(), 10u);
  EXPECT_EQ(groups[0].caption, "       0XX        ");
  EXPECT_EQ(groups[9].caption, "       9XX        ");
  EXPECT_EQ(groups[2].caption.size(), 18u);
  EXPECT_TRUE(groups[2].Contains(245));
  EXPECT_TRUE(groups[2].Contains(200));
  EXPECT_TRUE(groups[2].Contains(299));
  EXPECT_FALSE(groups[2].Contains(300));
  // Tags compare as numbers, so 008 is 8 and falls in the 0XX group.
  EXPECT_TRUE(groups[0].Contains(8));
}

TEST(TabGroups, AssignmentAppendsRanges) {
  TabGroup target = tab_groups::MakeGroup("Old", "100-199");
  TabGroup source = tab_groups::MakeGroup("Title", "245,250");
  // The caption is replaced but the ranges accumulate: one existing plus two from the source gives
  // three, in that order.
  target.AssignAppendingRanges(source);
  EXPECT_EQ(target.caption, "Title");
  EXPECT_EQ(Ranges(target.ranges), "100-199 245-245 250-250");
}

TEST(FixedFieldCodes, OneEntryPerTagThatOnlyChanges) {
  FixedFieldCodes codes;
  EXPECT_EQ(codes.CodeOrAdd("008", "BK"), "BK");
  // An existing entry wins over the offered code; only Set overwrites it.
  EXPECT_EQ(codes.CodeOrAdd("008", "MU"), "BK");
  codes.Set("008", "MU");
  codes.Set("006", "BK");
  EXPECT_EQ(codes.CodeOf("008"), "MU");
  EXPECT_EQ(codes.CodeOf("007"), "");
  // Looking up the absent 007 returned an empty string without adding a third entry.
  EXPECT_EQ(codes.Entries().size(), 2u);
}
