/*
 * Checks how a table of field and subfield rows is painted into a six-column grid, how blank
 * indicators are shown as "#", and how one row is highlighted. Most tests build a small table,
 * paint it, then read cells back. Row 0 of the grid is the header, so entry i of the table lands
 * in grid row i + 1. Cell looks are read through the grid's current cell, so the order of reads
 * matters wherever the current cell is itself under test.
 */
#include "editor/grid_rows.h"

#include <gtest/gtest.h>

#include "ui/msflexgrid.h"

using namespace grid_rows;

namespace {

// Builds a field row and leaves fieldRow at its default. The flags are stored as 1 or 0.
GridRowInfo FieldRow(std::string tag, std::string content, int kind = 0, bool subfields = false, bool repeatable = false) {
  GridRowInfo e;
  e.tag = std::move(tag);
  // Reads e.tag because the parameter has already been moved from.
  e.name = "Name of " + e.tag;
  e.content = std::move(content);
  e.glyphKind = kind;
  e.hasSubfields = subfields ? 1 : 0;
  e.repeatable = repeatable ? 1 : 0;
  return e;
}

// Builds a subfield row, marked by fieldRow = 0. The indents are part of the stored text: code 'a'
// gives the tag "   $a", with three spaces, and a name that starts with four.
GridRowInfo SubfieldRow(char code, std::string value, int kind = 0) {
  GridRowInfo e;
  e.fieldRow = 0;
  e.tag = std::string("   $") + code;
  e.name = std::string("    Subfield ") + code;
  e.content = std::move(value);
  e.glyphKind = kind;
  return e;
}

struct CellLook {
  std::string text;
  std::string font;
  bool bold;
  float size;
  std::uint32_t back;
};

// Moves the current cell to the one asked for and leaves it there. The values returned must stay
// in the order of CellLook's members, since they are matched by position.
CellLook LookAt(CMSFlexGrid& g, int row, int col) {
  g.SetRow(row);
  g.SetCol(col);
  return {g.Text(), g.CellFontName(), g.CellFontBold(), g.CellFontSize(), g.CellBackColor()};
}

// Googletest makes a new fixture for each test, so every test starts with its own grid, headed but
// not yet painted.
class PaintRowsTest : public ::testing::Test {
 protected:
  void SetUp() override { SetupColumns(grid, "Tag", "Name", "Content"); }
  CMSFlexGrid grid;
};

}  // namespace

TEST_F(PaintRowsTest, ColumnsAndHeader) {
  const int widths[] = {250, 250, 250, 430, 3000, 6900};
  ASSERT_EQ(grid.Cols(), 6);
  for (int c = 0; c < 6; ++c) EXPECT_EQ(grid.ColWidth(c), widths[c]) << c;
  EXPECT_EQ(grid.TextMatrix(0, 3), "Tag");
  EXPECT_EQ(grid.TextMatrix(0, 4), "Name");
  EXPECT_EQ(grid.TextMatrix(0, 5), "Content");
  grid.SetRow(0);
  grid.SetCol(4);
  EXPECT_TRUE(grid.CellFontBold());
  EXPECT_EQ(grid.CellAlignment(), CMSFlexGrid::kAlignCenterCenter);
}

// Column 1 shows "±" for a field with subfields, else the glyph of its value's kind.
TEST_F(PaintRowsTest, GlyphOfEachKind) {
  struct Case {
    GridRowInfo row;
    CellLook glyph;
  } cases[] = {
      {FieldRow("008", "x", 0), {"4", "Webdings", true, 10, kGlyphBack}},
      {FieldRow("005", "x", 1), {"\xCF", "Webdings", false, 8, kGlyphBack}},
      {FieldRow("650", "x", 2), {"=", "Wingdings", true, 10, kGlyphBack}},
      {FieldRow("041", "x", 3), {"<", "Wingdings", true, 10, kGlyphBack}},
      {FieldRow("999", "x", 7), {"", "Arial", true, 10, kGlyphBack}},
      {FieldRow("245", "x", 2, true), {"\xB1", "Arial", true, 10, kGlyphBack}},
      {SubfieldRow('a', "v", 3), {"<", "Wingdings", true, 10, kGlyphBack}},
  };
  RowTable table;
  for (const Case& c : cases) table.push_back(c.row);
  // A range of 0, 0 paints the whole table, and the result is true when there are rows to paint.
  ASSERT_TRUE(PaintRows(grid, table, 0, 0, PaintState{}));
  ASSERT_EQ(grid.Rows(), static_cast<int>(table.size()) + 1);
  for (size_t i = 0; i < table.size(); ++i) {
    CellLook got = LookAt(grid, static_cast<int>(i) + 1, kColGlyph);
    const CellLook& want = cases[i].glyph;
    EXPECT_EQ(got.text, want.text) << i;
    EXPECT_EQ(got.font, want.font) << i;
    EXPECT_EQ(got.bold, want.bold) << i;
    EXPECT_FLOAT_EQ(got.size, want.size) << i;
    EXPECT_EQ(got.back, want.back) << i;
  }
}

TEST_F(PaintRowsTest, FieldAndSubfieldRowColumns) {
  // The field row is both repeatable and has subfields, so it fills all three narrow columns; the
  // subfield row under it must leave the "?" and "%" columns empty.
  RowTable table = {FieldRow("650", "#0^aCats", 0, true, true), SubfieldRow('a', "Cats")};
  PaintRows(grid, table, 0, 0, PaintState{});
  CellLook manual = LookAt(grid, 1, kColManual);
  EXPECT_EQ(manual.text, "?");
  EXPECT_EQ(manual.back, kManualBack);
  EXPECT_TRUE(manual.bold);
  CellLook repeat = LookAt(grid, 1, kColRepeat);
  EXPECT_EQ(repeat.text, "%");
  EXPECT_EQ(repeat.back, kRepeatBack);
  EXPECT_EQ(LookAt(grid, 2, kColManual).text, "");
  EXPECT_EQ(LookAt(grid, 2, kColManual).back, kWhite);
  EXPECT_EQ(LookAt(grid, 2, kColRepeat).text, "");
  EXPECT_EQ(grid.TextMatrix(1, kColTag), "650");
  EXPECT_EQ(grid.TextMatrix(1, kColContent), "#0^aCats");
  EXPECT_EQ(grid.TextMatrix(2, kColTag), "   $a");
  for (int c = kColTag; c <= kColContent; ++c) EXPECT_EQ(LookAt(grid, 1, c).back, kWhite) << c;
  EXPECT_TRUE(IsFieldRow(grid, 1));
  EXPECT_TRUE(IsSubfieldRow(grid, 2));
  EXPECT_EQ(OwningFieldRow(grid, 2), 1);
}

TEST_F(PaintRowsTest, DeletedRecordIsGrey) {
  RowTable table = {FieldRow("245", "10^aTitle"), FieldRow("300", "##^a1 v.")};
  PaintRows(grid, table, 0, 0, PaintState{true});
  for (int r = 1; r <= 2; ++r)
    for (int c = kColTag; c <= kColContent; ++c) EXPECT_EQ(LookAt(grid, r, c).back, kDeletedGrey) << r << c;
  // The glyph columns keep their colours.
  EXPECT_EQ(LookAt(grid, 1, kColManual).back, kManualBack);
}

TEST_F(PaintRowsTest, EmptyTableLeavesHeaderOnly) {
  // Two rows are painted first so that the empty table has something to remove: the count goes
  // from 3 to 1.
  RowTable table = {FieldRow("245", "a"), FieldRow("246", "b")};
  PaintRows(grid, table, 0, 0, PaintState{});
  EXPECT_EQ(grid.Rows(), 3);
  EXPECT_FALSE(PaintRows(grid, RowTable{}, 0, 0, PaintState{}));
  EXPECT_EQ(grid.Rows(), 1);
  EXPECT_EQ(grid.TextMatrix(0, kColTag), "Tag");
}

TEST_F(PaintRowsTest, RangePaintsOnlyItsRowsAndKeepsTheCurrentCell) {
  RowTable table = {FieldRow("100", "a"), FieldRow("245", "b"), FieldRow("650", "c")};
  PaintRows(grid, table, 0, 0, PaintState{});
  // A marker that is not in the table: it survives only if row 1 is not repainted.
  grid.SetTextMatrix(1, kColContent, "kept");
  table[0].content = "A";
  table[2].content = "C";
  grid.SetRow(2);
  grid.SetCol(5);
  // A start of 2 with an end of 0 paints from row 2 to the last row, so "C" reaches row 3 while
  // the "A" now in the table never reaches row 1.
  PaintRows(grid, table, 2, 0, PaintState{});
  // TextMatrix reads a cell without selecting it; LookAt here would move the current cell before
  // Row and Col are checked.
  EXPECT_EQ(grid.TextMatrix(1, kColContent), "kept");
  EXPECT_EQ(grid.TextMatrix(3, kColContent), "C");
  EXPECT_EQ(grid.Row(), 2);
  EXPECT_EQ(grid.Col(), 5);
}

// Column 4 is bold on the expanded field row and its subfield rows, and the highlighted row's
// bold is left alone; every other row loses it.
TEST_F(PaintRowsTest, BoldOfExpandedAndHighlightedRows) {
  RowTable table = {FieldRow("100", "a"), FieldRow("245", "^aT^bS", 0, true), SubfieldRow('a', "T"),
                    SubfieldRow('b', "S"), FieldRow("650", "c")};
  for (int r = 1; r <= 5; ++r) {
    // The rows must exist before their cells can be made bold: five table rows and the header make
    // 6.
    grid.SetRows(6);
    SetCellBold(grid, r, kColName, true);
  }
  PaintState state;
  state.expansionActive = true;
  state.expandedRow = 2;
  state.highlightedRow = 1;
  PaintRows(grid, table, 0, 0, state);
  // Row 1 is highlighted, row 2 expanded, rows 3 and 4 are its subfields; row 5 is none of these
  // and loses the bold set above.
  const bool want[] = {true, true, true, true, false};
  for (int r = 1; r <= 5; ++r) EXPECT_EQ(CellBold(grid, r, kColName), want[r - 1]) << r;
}

// Each position before the first "^" is judged by its own IndicatorUse. With values for both,
// "1^aTitle" lacks a second indicator and becomes "1#^aTitle". A blank stays blank where the use
// is none or question, and empty text stays empty even when both take values.
TEST(AdjustOccurrenceText, IndicatorsShownAsHash) {
  const IndicatorUse none{};
  const IndicatorUse values{true, false};
  const IndicatorUse question{true, true};
  struct Case {
    const char* text;
    IndicatorUse first, second;
    const char* shown;
  } cases[] = {
      {"^aTitle", values, values, "##^aTitle"},
      {"1^aTitle", values, values, "1#^aTitle"},
      {"10^aTitle", values, values, "10^aTitle"},
      {"1 ^aTitle", values, values, "1#^aTitle"},
      {" 0^aTitle", values, values, "#0^aTitle"},
      {"  ^aTitle", values, none, "# ^aTitle"},
      {"1 ^aTitle", values, question, "1 ^aTitle"},
      {" 0^aTitle", question, values, " 0^aTitle"},
      {"^aTitle", none, values, "^aTitle"},
      {"830101s2001", none, none, "830101s2001"},
      {"", values, values, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(AdjustOccurrenceText(c.text, c.first, c.second), c.shown) << c.text;
}

TEST(RowHighlight, NameAndContentOnPaleYellowNameBold) {
  CMSFlexGrid grid;
  SetupColumns(grid, "", "", "");
  // Default entries are enough here, as only the look of row 2 is tested.
  RowTable table = {GridRowInfo{}, GridRowInfo{}};
  PaintRows(grid, table, 0, 0, PaintState{});
  SetRowHighlight(grid, 2, true);
  grid.SetRow(2);
  grid.SetCol(kColName);
  EXPECT_EQ(grid.CellBackColor(), kHighlight);
  EXPECT_TRUE(grid.CellFontBold());
  grid.SetCol(kColContent);
  EXPECT_EQ(grid.CellBackColor(), kHighlight);
  SetRowHighlight(grid, 2, false);
  // Only the column is set again, so this check relies on SetRowHighlight leaving row 2 current.
  grid.SetCol(kColName);
  EXPECT_EQ(grid.CellBackColor(), kWhite);
}
