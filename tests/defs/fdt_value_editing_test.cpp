#include "defs/fdt_value_editing.h"

#include <gtest/gtest.h>

#include "defs/fdt_detail_rows.h"

namespace {

// The rows of a new definition with 020 and 006 as given and one 100 row per occurrence (rows 10
// and on). Rows: 1 001, 2 002, 3 004, 4 005, 5 006, 6 015, 7 016, 8 020, 9 041, 10... 100.
FdtDetailRows Definition(const std::string& fixedLength, const std::string& hasSubfields,
                         const std::vector<std::string>& subfields) {
  FdtDetailRows rows;
  rows.LoadNewDefinition();
  rows.Row(5).value = hasSubfields;
  rows.Row(8).value = fixedLength;
  for (size_t i = 1; i < subfields.size(); ++i) rows.AddOccurrence(10);
  for (size_t i = 0; i < subfields.size(); ++i) rows.Row(10 + static_cast<int>(i)).value = subfields[i];
  return rows;
}

}  // namespace

TEST(FdtValueEditing, EditorOfEachRow) {
  const FdtDetailRows rows = Definition("0", "1", {"^ca^nTitle^o1^r0^l0^w0"});
  EXPECT_EQ(ValueEditorOfRow(rows, 0), FdtValueEditor::None);
  EXPECT_EQ(ValueEditorOfRow(rows, 2), FdtValueEditor::None);
  EXPECT_EQ(ValueEditorOfRow(rows, 6), FdtValueEditor::Indicator);
  EXPECT_EQ(ValueEditorOfRow(rows, 7), FdtValueEditor::Indicator);
  EXPECT_EQ(ValueEditorOfRow(rows, 10), FdtValueEditor::Subfield);
  EXPECT_EQ(ValueEditorOfRow(rows, 11), FdtValueEditor::None);
}

// The other occurrences give their codes and names where they have them; the edited one's values
// start from "o 1" and take every subfield it holds.
TEST(FdtValueEditing, SubfieldEditorGetsTheOtherCodesAndNames) {
  const FdtDetailRows rows =
      Definition("0", "1", {"^ca^nTitle^o1^r0^l0^w0", "^cb^nRemainder^r1^u7", "^o3^r0^l0^w0", "^nNo code^o4"});
  const FdtSubfieldEditorInput in = PrepareSubfieldEditor(rows, 11);
  EXPECT_EQ(in.tag, "100");
  EXPECT_EQ(in.fixedLength, "0");
  EXPECT_EQ(in.hasSubfields, "1");
  EXPECT_EQ(in.otherCodes, (std::vector<std::string>{"a"}));
  EXPECT_EQ(in.otherNames, (std::vector<std::string>{"Title", "No code"}));
  EXPECT_EQ(in.values[FdtSubfieldDef::kC], "b");
  EXPECT_EQ(in.values[FdtSubfieldDef::kO], "1");  // absent: the order starts as 1
  EXPECT_EQ(in.values[FdtSubfieldDef::kR], "1");
  EXPECT_EQ(in.values[FdtSubfieldDef::kL], "");
  // Built again, the occurrence keeps what the editor knows and loses ^u.
  EXPECT_EQ(in.values.ToOccurrence(), "^cb^nRemainder^o1^r1");
}

// A fixed length forces r to "0"; no subfields force r and l to "0".
TEST(FdtValueEditing, KindFixesRepeatableAndLength) {
  const FdtDetailRows fixed = Definition("40", "0", {"^nDate^o1^r1^l6^w0"});
  EXPECT_EQ(PrepareSubfieldEditor(fixed, 10).values.ToOccurrence(), "^nDate^o1^r0^l6^w0");
  const FdtDetailRows plain = Definition("0", "0", {"^nNote^o1^r1^l9^w0"});
  EXPECT_EQ(PrepareSubfieldEditor(plain, 10).values.ToOccurrence(), "^nNote^o1^r0^l0^w0");
}

TEST(FdtValueEditing, OccurrencesBuiltWithEmptyValuesLeftOut) {
  FdtSubfieldDef def;
  def[FdtSubfieldDef::kA] = "multi:";
  def[FdtSubfieldDef::kC] = "z";
  def[FdtSubfieldDef::kW] = "0";
  EXPECT_EQ(def.ToOccurrence(), "^cz^w0^amulti:");
  EXPECT_EQ(FdtSubfieldDef{}.ToOccurrence(), "");

  const FdtIndicatorValue indicator = FdtIndicatorValue::FromOccurrence("^n0-9^tNonfiling characters");
  EXPECT_EQ(indicator.value, "0-9");
  EXPECT_EQ(indicator.text, "Nonfiling characters");
  EXPECT_EQ((FdtIndicatorValue{"1", ""}).ToOccurrence(), "^n1");
  EXPECT_EQ((FdtIndicatorValue{"", "Text"}).ToOccurrence(), "^tText");
  EXPECT_EQ((FdtIndicatorValue{"", ""}).ToOccurrence(), "");
}

TEST(FdtValueEditing, ApplyTellsWhetherTheValueChanged) {
  FdtDetailRows rows = Definition("0", "1", {"^ca^nTitle^o1^r0^l0^w0"});
  EXPECT_FALSE(ApplyEditedValue(rows, 10, "^ca^nTitle^o1^r0^l0^w0"));
  EXPECT_TRUE(ApplyEditedValue(rows, 6, ""));
  EXPECT_EQ(rows.Row(6).value, "");
}
