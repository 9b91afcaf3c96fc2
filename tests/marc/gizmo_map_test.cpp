// The character map: its pairs applied to reader output, and loaded from a gizmod database.
#include <gtest/gtest.h>

#include "db/codepage_conversion.h"
#include "db/record_store.h"
#include "engine/tyxo.h"
#include "marc/gizmo_map.h"
#include "testkit.h"

namespace {

// Runs record strings through ApplyGizmoPairs and compares the whole result, so a change to a tag,
// to the markup or to the leader group shows as well as a wrong replacement. The loading test then
// builds a small database on disk, reopens it by name and reads its pairs in both directions.
// Field 1 of a database record is the from-text on import and field 2 the to-text; export swaps
// them.
const std::string kLeaderGroup = "<3000>00000nam a2200000 a 4500</3000>";

std::string Text(const std::string& fields) { return kLeaderGroup + fields; }

}  // namespace

TEST(GizmoMap, PairsChangeFieldContentsOnly) {
  // The sequences are placed on purpose: "24" occurs only inside the 245 tags and "nam" only in
  // the leader, so those two cases must give the record back unchanged. The leader also holds the
  // letter "a", which has to stay lower case when "a" becomes "A" elsewhere.
  const std::string record = Text("<001>n1</001><245>10^aCafe' and bar</245><500>  ^axyz</500>");
  const struct {
    const char* what;
    std::vector<GizmoPair> pairs;
    std::string expected;
  } cases[] = {
      {"a sequence in one content", {{"e'", "\xE9"}}, Text("<001>n1</001><245>10^aCaf\xE9 and bar</245><500>  ^axyz</500>")},
      {"every occurrence in every content", {{"a", "A"}},
       Text("<001>n1</001><245>10^ACAfe' And bAr</245><500>  ^Axyz</500>")},
      {"found in one field, replaced in all", {{"xyz", "!"}, {"^a", "$a"}},
       Text("<001>n1</001><245>10$aCafe' and bar</245><500>  $a!</500>")},
      {"a sequence only in tags", {{"24", "XX"}}, record},
      {"a sequence only in the leader", {{"nam", "map"}}, record},
      {"markup is never matched", {{"</245><500>", ""}, {"<001>", "<9>"}}, record},
      {"an empty from-text", {{"", "zz"}}, record},
      {"a to-text with the markup characters", {{"bar", "<b>"}}, Text("<001>n1</001><245>10^aCafe' and [b]</245><500>  ^axyz</500>")},
      // The second pair is tested on the reader's text, where "Q" is not: the output of the
      // first pair is not seen.
      {"later pairs do not see earlier output", {{"bar", "Q"}, {"Q", "never"}},
       Text("<001>n1</001><245>10^aCafe' and Q</245><500>  ^axyz</500>")},
      // Both found in the reader's text: applied one after the other to the result.
      {"pairs in list order", {{"n1", "bar"}, {"bar", "pub"}},
       Text("<001>pub</001><245>10^aCafe' and pub</245><500>  ^axyz</500>")},
      {"no pairs", {}, record},
  };
  for (const auto& c : cases) EXPECT_EQ(ApplyGizmoPairs(record, c.pairs), c.expected) << c.what;
}

TEST(GizmoMap, EmptyContentsAndAnotherLeaderTag) {
  // With "900" passed as the leader tag, its "nam" is kept while the same text in 500 becomes "x".
  // The empty 245 must come through still empty.
  const std::string record = "<900>nam</900><245></245><500>nam</500>";
  EXPECT_EQ(ApplyGizmoPairs(record, {{"nam", "x"}}, "900"), "<900>nam</900><245></245><500>x</500>");
}

TEST(GizmoMap, LoadsThePairsOfEveryRecordInEitherDirection) {
  testkit::TempFolder tmp;
  SetCodePageFiles("", "");
  CRecordStore gizmod;
  const std::string name = tmp.Path() + "/gizmod";
  ASSERT_EQ(gizmod.Create(name, false), 0);
  ASSERT_GT(gizmod.AddRecord("<1>e'</1><2>\xE9</2>", false), 0);
  ASSERT_GT(gizmod.AddRecord("<1>" + std::string(300, 'a') + "</1><2>b</2>", false), 0);
  ASSERT_GT(gizmod.AddRecord("<1>old</1><2>new</2>", false), 0);
  // MarkDeleted takes no MFN: it works on the record read just before, and Write then stores the
  // mark.
  ASSERT_EQ(gizmod.Read(3, false), 0);
  gizmod.MarkDeleted();
  gizmod.Write(false);
  ASSERT_GE(gizmod.OpenMaster(name), 0);

  const std::vector<GizmoPair> in = LoadGizmoPairs(gizmod, GizmoDirection::Import);
  // An assertion, not an expectation, because the lines below index the vector.
  ASSERT_EQ(in.size(), 3u);  // the deleted record counts too
  EXPECT_EQ(in[0].from, "e'");
  EXPECT_EQ(in[0].to, "\xE9");
  EXPECT_EQ(in[1].from, std::string(255, 'a'));  // at most 255 characters
  EXPECT_EQ(in[2].from, "old");
  EXPECT_EQ(in[2].to, "new");
  const std::vector<GizmoPair> out = LoadGizmoPairs(gizmod, GizmoDirection::Export);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].from, "\xE9");
  EXPECT_EQ(out[0].to, "e'");
  gizmod.Close();
  TyxoDeleteApplication(TyxoNewApplication());
}
