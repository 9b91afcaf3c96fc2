/*
 * Drives the grid control through its property-style setters, then through real mouse and key
 * events, and finally through its painted pixels. Most setters act on a current cell, so the tests
 * first place it with SetRow and SetCol and only then format or read. Tests that need layout,
 * visibility or input use a grid shown at a fixed size. The last tests check the helpers for
 * symbol codes, number parsing and colours on their own.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <vector>

#include "ui/colors.h"
#include "ui/grid_glyphs.h"
#include "ui/msflexgrid.h"

namespace {

// A grid of rows x cols, no fixed column, shown at a known size.
struct ShownGrid {
  CMSFlexGrid grid;
  ShownGrid(int rows, int cols, int fixedRows = 1, int fixedCols = 0) {
    grid.SetRows(rows);
    grid.SetCols(cols);
    grid.SetFixedRows(fixedRows);
    grid.SetFixedCols(fixedCols);
    grid.resize(400, 200);
    grid.show();
    // Visibility, scrolling and mouse positions depend on the real viewport size, so the tests
    // wait until the window is on screen.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&grid));
  }
  // The point is in viewport coordinates, so mouse events that use it must be sent to the viewport
  // and not to the grid.
  QPoint CenterOf(int row, int col) const { return grid.CellRect(row, col).center(); }
};

// Reads the fixed rows too, so expected lists start with the header cell.
std::vector<std::string> Column(const CMSFlexGrid& g, int col) {
  std::vector<std::string> out;
  for (int r = 0; r < g.Rows(); ++r) out.push_back(g.TextMatrix(r, col));
  return out;
}

}  // namespace

TEST(CMSFlexGrid, TextCountsAndCurrentCellReadBack) {
  CMSFlexGrid g;
  EXPECT_EQ(g.Rows(), 2);
  EXPECT_EQ(g.Cols(), 2);
  EXPECT_EQ(g.FixedRows(), 1);
  EXPECT_EQ(g.FixedCols(), 1);
  g.SetRows(4);
  g.SetCols(3);
  // Cell text is held as single bytes in Windows-1252, where 0xE9 is an accented e; it is not
  // UTF-8.
  g.SetTextMatrix(2, 1, "caf\xE9");
  g.SetRow(3);
  g.SetCol(2);
  g.SetText("current");
  EXPECT_EQ(g.TextMatrix(3, 2), "current");
  EXPECT_EQ(g.TextMatrix(2, 1), "caf\xE9");
  EXPECT_EQ(g.TextArray(2 * 3 + 1), "caf\xE9");  // index = row * Cols + col
  g.SetTextArray(0, "corner");
  EXPECT_EQ(g.TextMatrix(0, 0), "corner");
  EXPECT_EQ(g.TextMatrix(9, 9), "");  // out of range reads empty

  // Shrinking keeps what remains and pulls the current cell and the fixed counts inside.
  g.SetFixedRows(3);
  // Rows 0 to 2 remain, so the current row drops from 3 to 2.
  g.SetRows(3);
  EXPECT_EQ(g.Row(), 2);
  EXPECT_EQ(g.TextMatrix(2, 1), "caf\xE9");
  // Three fixed rows no longer fit in two rows, so the fixed count falls to 2. Row 2 and its text
  // are dropped for good, which the later growth to five rows shows.
  g.SetRows(2);
  EXPECT_EQ(g.FixedRows(), 2);
  g.SetRows(5);
  EXPECT_EQ(g.TextMatrix(2, 1), "");  // rows that come back are new
}

TEST(CMSFlexGrid, SettingRowOrColCollapsesTheSelection) {
  CMSFlexGrid g;
  g.SetRows(6);
  g.SetCols(4);
  g.SetRow(1);
  // RowSel has to be set after Row, because SetRow pulls RowSel back to the same row. The column
  // pair follows the same rule.
  g.SetRowSel(4);
  g.SetCol(1);
  g.SetColSel(3);
  EXPECT_EQ(g.RowSel(), 4);
  EXPECT_EQ(g.ColSel(), 3);
  // Only the row end of the selection collapses; ColSel stays at 3 until SetCol is called.
  g.SetRow(2);
  EXPECT_EQ(g.RowSel(), 2);
  EXPECT_EQ(g.ColSel(), 3);
  g.SetCol(2);
  EXPECT_EQ(g.ColSel(), 2);
  g.SetRow(17);  // no such row: ignored
  EXPECT_EQ(g.Row(), 2);
}

TEST(CMSFlexGrid, CellFormatsActOnTheCurrentCellOnly) {
  CMSFlexGrid g;
  g.SetRows(3);
  g.SetCols(3);
  g.SetRow(1);
  g.SetCol(1);
  g.SetCellBackColor(0xD7D7FD);
  g.SetCellForeColor(0x000096);
  g.SetCellFontName("Webdings");
  g.SetCellFontSize(10.5f);
  g.SetCellFontBold(true);
  g.SetCellAlignment(CMSFlexGrid::kAlignCenterCenter);
  g.SetText("4");

  EXPECT_EQ(g.CellBackColor(), 0xD7D7FDu);
  EXPECT_EQ(g.CellForeColor(), 0x000096u);
  EXPECT_EQ(g.CellFontName(), "Webdings");
  EXPECT_FLOAT_EQ(g.CellFontSize(), 10.5f);
  EXPECT_TRUE(g.CellFontBold());
  EXPECT_EQ(g.CellAlignment(), CMSFlexGrid::kAlignCenterCenter);
  EXPECT_EQ(g.Text(), "4");  // a symbol cell keeps its code text

  // A neighbour shows with the grid's defaults, and reads them.
  g.SetBackColor(0xF1FCEC);
  g.SetFontName("Arial");
  g.SetColAlignment(2, CMSFlexGrid::kAlignLeftCenter);
  // This cell was never formatted, so it reads the grid's colour and font and its column's
  // alignment, even though those defaults were set after the neighbour's format.
  g.SetCol(2);
  EXPECT_EQ(g.CellBackColor(), 0xF1FCECu);
  EXPECT_EQ(g.CellForeColor(), g.ForeColor());
  EXPECT_EQ(g.CellFontName(), "Arial");
  EXPECT_FALSE(g.CellFontBold());
  EXPECT_EQ(g.CellAlignment(), CMSFlexGrid::kAlignLeftCenter);
  // A fixed cell takes the fixed colours.
  g.SetRow(0);
  EXPECT_EQ(g.CellBackColor(), g.BackColorFixed());
}

TEST(CMSFlexGrid, SizesAndCellPositionsInTwips) {
  CMSFlexGrid g;
  g.SetRows(5);
  g.SetCols(4);
  g.SetFixedCols(0);
  const int widths[] = {250, 430, 3000, 6900};
  for (int c = 0; c < 4; ++c) g.SetColWidth(c, widths[c]);
  g.SetRowHeight(0, 300);
  g.SetRowHeight(2, 500);
  for (int c = 0; c < 4; ++c) EXPECT_EQ(g.ColWidth(c), widths[c]);
  EXPECT_EQ(g.RowHeight(1), 240);  // default
  EXPECT_EQ(g.RowHeight(2), 500);

  g.SetRow(3);
  g.SetCol(2);
  EXPECT_EQ(g.CellLeft(), 250 + 430);
  // The tops add up: the fixed row 0 (300), row 1 at the default 240 and row 2 (500) give 1040
  // twips.
  EXPECT_EQ(g.CellTop(), 300 + 240 + 500);
  EXPECT_EQ(g.CellWidth(), 3000);
  EXPECT_EQ(g.CellHeight(), 240);

  // Scrolling moves the scrollable rows up under the fixed row.
  g.SetTopRow(2);
  // Row 1 is scrolled away, so row 3 now lies below only the fixed row and row 2, at 800.
  EXPECT_EQ(g.CellTop(), 300 + 500);
  g.SetRow(1);
  // Selecting a hidden row does not scroll to it. Row 2 starts at 300, so row 1 would begin one
  // row height earlier, at 60.
  EXPECT_EQ(g.CellTop(), 300 - 240);  // above the visible part

  // Pixels follow the logical resolution.
  int dpi = g.logicalDpiX();
  QRect r = g.CellRect(0, 2);
  EXPECT_EQ(r.left(), (250 + 430) * dpi / 1440);
  // Each edge is converted and truncated by itself and the width is their difference, so
  // neighbouring cells meet without gaps. At 96 dpi the edges are 3680 * 96 / 1440 = 245 and 680 *
  // 96 / 1440 = 45, which gives 200.
  EXPECT_EQ(r.width(), (250 + 430 + 3000) * dpi / 1440 - (250 + 430) * dpi / 1440);
}

TEST(CMSFlexGrid, TopRowAndRowVisibility) {
  // Forty rows must be more than the 200 pixel window can show. At 96 dpi the default 240 twips
  // are 16 pixels, so the rows need 640.
  ShownGrid s(40, 2);
  CMSFlexGrid& g = s.grid;
  EXPECT_EQ(g.TopRow(), 1);
  EXPECT_TRUE(g.RowIsVisible(0));
  EXPECT_TRUE(g.RowIsVisible(1));
  EXPECT_FALSE(g.RowIsVisible(39));
  g.SetTopRow(30);
  EXPECT_EQ(g.TopRow(), 30);
  EXPECT_FALSE(g.RowIsVisible(29));
  EXPECT_TRUE(g.RowIsVisible(30));
  EXPECT_TRUE(g.RowIsVisible(0));  // fixed rows always show
  g.SetTopRow(0);                  // never a fixed row
  EXPECT_EQ(g.TopRow(), 1);
  // Too large a row is brought back to the last one, unlike SetRow, which ignores a row that does
  // not exist.
  g.SetTopRow(100);
  EXPECT_EQ(g.TopRow(), 39);
}

struct SortCase {
  const char* name;
  // Orders come in pairs, odd ascending and even descending: 1 and 2 generic, 3 and 4 numeric, 5
  // and 6 text ignoring case, 7 and 8 text by byte.
  int order;
  std::vector<std::string> in;
  std::vector<std::string> out;
};

// The same values sort differently by order: generic puts numbers before text, while numeric gives
// "x" the value 0 and so places it between -2 and 1.5. By byte, "10" comes before "9" and capitals
// before small letters.
TEST(CMSFlexGrid, SortOrders) {
  const SortCase cases[] = {
      {"generic: numbers as numbers, text ignoring case", 1, {"10", "b", "9", "A", "100"}, {"9", "10", "100", "A", "b"}},
      {"generic descending", 2, {"10", "9", "100"}, {"100", "10", "9"}},
      {"numeric: text counts as 0", 3, {"5", "x", "-2", "1.5"}, {"-2", "x", "1.5", "5"}},
      {"numeric descending", 4, {"5", "-2", "12"}, {"12", "5", "-2"}},
      {"text ignoring case", 5, {"beta", "Alpha", "alpha2", "\xC9t\xE9"}, {"Alpha", "alpha2", "beta", "\xC9t\xE9"}},
      {"text ignoring case, descending", 6, {"b", "A", "c"}, {"c", "b", "A"}},
      {"text by byte", 7, {"b", "a", "B", "10", "9"}, {"10", "9", "B", "a", "b"}},
      {"text by byte, descending", 8, {"b", "a", "B"}, {"b", "a", "B"}},
  };
  for (const SortCase& c : cases) {
    SCOPED_TRACE(c.name);
    CMSFlexGrid g;
    g.SetCols(1);
    g.SetFixedCols(0);
    g.SetRows(static_cast<int>(c.in.size()) + 1);
    g.SetTextMatrix(0, 0, "header");
    for (size_t i = 0; i < c.in.size(); ++i) g.SetTextMatrix(static_cast<int>(i) + 1, 0, c.in[i]);
    g.SetRow(1);  // Row == RowSel: every scrollable row
    g.SetCol(0);
    // Setting the property sorts at once, and later changes to the text would not be sorted again
    // by this call.
    g.SetSort(c.order);
    std::vector<std::string> want{"header"};
    want.insert(want.end(), c.out.begin(), c.out.end());
    EXPECT_EQ(Column(g, 0), want);
  }
}

TEST(CMSFlexGrid, SortOnRowRangeAndKeyColumnsMovesWholeRows) {
  CMSFlexGrid g;
  g.SetCols(3);
  g.SetFixedCols(0);
  g.SetRows(6);
  const char* rows[][3] = {{"tag", "type", "name"}, {"245", "BK", "Title"}, {"008", "MU", "Fixed music"},
                           {"008", "BK", "Fixed books"}, {"100", "", "Author"}, {"001", "", "Control"}};
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 3; ++c) g.SetTextMatrix(r, c, rows[r][c]);
  g.SetRow(2);
  g.SetCol(2);
  g.SetCellBackColor(0xE9FFFF);  // the format travels with its row

  // Rows 1..4 only, keyed on columns 0 then 1; row 5 stays where it is.
  g.SetRow(1);
  // RowSel limits the sort to rows 1 to 4, and must come after SetRow, which would reset it.
  g.SetRowSel(4);
  g.SetCol(0);
  g.SetColSel(1);
  g.SetSort(1);
  // The two 008 rows tie on column 0, so column 1 decides and BK goes before MU. The 001 row would
  // come first by its key but lies outside the range.
  EXPECT_EQ(Column(g, 0), (std::vector<std::string>{"tag", "008", "008", "100", "245", "001"}));
  EXPECT_EQ(Column(g, 1), (std::vector<std::string>{"type", "BK", "MU", "", "BK", ""}));
  EXPECT_EQ(Column(g, 2), (std::vector<std::string>{"name", "Fixed books", "Fixed music", "Author", "Title", "Control"}));
  g.SetRow(2);
  g.SetCol(2);
  EXPECT_EQ(g.CellBackColor(), 0xE9FFFFu);
}

TEST(CMSFlexGrid, RemoveItemAndClear) {
  CMSFlexGrid g;
  g.SetCols(2);
  g.SetRows(4);
  for (int r = 0; r < 4; ++r) g.SetTextMatrix(r, 1, "r" + std::to_string(r));
  g.SetRow(3);
  g.SetCol(1);
  g.SetCellFontBold(true);
  g.SetColWidth(1, 3000);

  EXPECT_TRUE(g.RemoveItem(1));
  EXPECT_EQ(g.Rows(), 3);
  EXPECT_EQ(Column(g, 1), (std::vector<std::string>{"r0", "r2", "r3"}));
  EXPECT_EQ(g.Row(), 2);  // the current row stays inside the grid
  EXPECT_TRUE(g.CellFontBold());  // row 3 moved up to 2 with its format
  // After the removal the valid rows are 0 to 2, so row 3 is refused.
  EXPECT_FALSE(g.RemoveItem(3));

  // Clear empties text and cell formats, in the fixed row as well, but keeps the row count and the
  // column widths.
  g.Clear();
  EXPECT_EQ(g.Rows(), 3);
  EXPECT_EQ(g.ColWidth(1), 3000);
  EXPECT_EQ(Column(g, 1), (std::vector<std::string>{"", "", ""}));
  EXPECT_FALSE(g.CellFontBold());
}

TEST(CMSFlexGrid, ClickSelectsTheCellAndDoubleClickRaisesOneDblClick) {
  ShownGrid s(5, 3);
  CMSFlexGrid& g = s.grid;
  QSignalSpy clicks(&g, &CMSFlexGrid::Click);
  QSignalSpy doubles(&g, &CMSFlexGrid::DblClick);
  QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, s.CenterOf(3, 2));
  EXPECT_EQ(g.Row(), 3);
  EXPECT_EQ(g.Col(), 2);
  EXPECT_EQ(clicks.count(), 1);

  // A double-click arrives as press, release, double-click, release.
  QPoint p = s.CenterOf(2, 1);
  QTest::mousePress(g.viewport(), Qt::LeftButton, {}, p);
  QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, p);
  QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, p);
  QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, p);
  EXPECT_EQ(doubles.count(), 1);
  // One click comes from the single click above and one from the first release here; the release
  // after the double-click adds none.
  EXPECT_EQ(clicks.count(), 2);  // the first release of the double-click only
  EXPECT_EQ(g.Row(), 2);

  // A click on the fixed header row leaves the current cell.
  QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, s.CenterOf(0, 1));
  EXPECT_EQ(g.Row(), 2);
}

TEST(CMSFlexGrid, KeyPressCarriesTheWindowsCodeAndArrowsMove) {
  ShownGrid s(30, 3);
  CMSFlexGrid& g = s.grid;
  g.setFocus();
  std::vector<short> keys;
  // The handler gets a pointer to the code, so it may also change it; this one only records.
  QObject::connect(&g, &CMSFlexGrid::KeyPress, [&](short* key) { keys.push_back(*key); });
  QTest::keyClick(&g, Qt::Key_A, Qt::NoModifier);
  // The text is passed explicitly because the grid is tested on the character an event carries,
  // not just on its key.
  QTest::sendKeyEvent(QTest::Press, &g, Qt::Key_Eacute, QString(QChar(0xE9)), Qt::NoModifier);
  QTest::sendKeyEvent(QTest::Press, &g, Qt::Key_unknown, QString(QChar(0x0142)), Qt::NoModifier);  // not in Windows-1252: none
  QTest::sendKeyEvent(QTest::Press, &g, Qt::Key_Backspace, QString(QChar(8)), Qt::NoModifier);
  // Every character Windows-1252 holds, control characters too, as the control raised them.
  EXPECT_EQ(keys, (std::vector<short>{'a', 0xE9, 8}));

  g.SetRow(1);
  g.SetCol(0);
  QTest::keyClick(&g, Qt::Key_Down);
  QTest::keyClick(&g, Qt::Key_Right);
  EXPECT_EQ(g.Row(), 2);
  EXPECT_EQ(g.Col(), 1);
  // The first Up goes from row 2 to row 1, the first row below the header, and the second has
  // nowhere to go.
  QTest::keyClick(&g, Qt::Key_Up);
  QTest::keyClick(&g, Qt::Key_Up);  // not into the fixed row
  EXPECT_EQ(g.Row(), 1);
  QTest::keyClick(&g, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(g.Row(), 29);
  EXPECT_TRUE(g.RowIsVisible(29));  // scrolled to it
  EXPECT_GT(g.TopRow(), 1);
}

TEST(CMSFlexGrid, EnterGoesOnToTheFormUnlessSwallowed) {
  QWidget form;
  auto* g = new CMSFlexGrid(&form);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  g->setFocus();
  // A negative value leaves the key alone; any other value is written back through the pointer.
  short swallow = -1;
  QObject::connect(g, &CMSFlexGrid::KeyPress, [&](short* key) {
    if (swallow >= 0) *key = swallow;
  });
  // Enter reaches the form (its default button) while no handler swallows it.
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
  QCoreApplication::sendEvent(g, &enter);
  // The event stays unaccepted, and Qt passes such a key press on to the parent widget.
  EXPECT_FALSE(enter.isAccepted());
  // Writing 0 to the key tells the grid that the handler used it, so the grid accepts the event
  // and the form does not see it.
  swallow = 0;
  QKeyEvent again(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
  QCoreApplication::sendEvent(g, &again);
  EXPECT_TRUE(again.isAccepted());
}

TEST(CMSFlexGrid, PaintsCellColoursAndSymbols) {
  ShownGrid s(3, 3, 0, 0);
  CMSFlexGrid& g = s.grid;
  // At 96 dpi the cells are 80 by 40 pixels, so all nine fit in the 400 by 200 window and appear
  // in the grabbed image.
  for (int c = 0; c < 3; ++c) g.SetColWidth(c, 1200);
  for (int r = 0; r < 3; ++r) g.SetRowHeight(r, 600);
  g.SetRow(1);
  g.SetCol(0);
  g.SetCellBackColor(0xD7D7FD);  // red 253, green 215, blue 215
  g.SetRow(1);
  g.SetCol(1);
  g.SetCellFontName("Webdings");
  g.SetCellFontSize(10);
  g.SetCellForeColor(0x00FF00);  // pure green, found nowhere else
  g.SetText("4");
  g.SetRow(2);
  g.SetCol(2);  // the current cell away from the ones looked at
  QImage image = g.viewport()->grab().toImage();

  // Samples a few pixels in from the corner, away from the cell's edge lines. The low byte is red,
  // so 0xD7D7FD is 253, 215, 215.
  EXPECT_EQ(image.pixelColor(g.CellRect(1, 0).topLeft() + QPoint(3, 3)), QColor(253, 215, 215));
  // Counts only exact pure green, so blended edge pixels of the symbol are left out. QRect's right
  // and bottom are the last pixels inside, hence the <= in both loops.
  auto greenPixels = [&](const QRect& r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (image.pixelColor(x, y) == QColor(0, 255, 0)) ++n;
    return n;
  };
  EXPECT_GT(greenPixels(g.CellRect(1, 1)), 10);  // the symbol drawn in the cell's fore colour
  EXPECT_EQ(greenPixels(g.CellRect(0, 1)), 0);
}

// Font names match without regard to case. An ordinary font or empty text gives None, while a
// symbol font with a code that has no glyph gives Unknown.
TEST(GridGlyphs, SymbolFontCodes) {
  struct Case {
    const char* font;
    const char* text;
    ui::GridGlyph glyph;
  } cases[] = {
      {"Webdings", "4", ui::GridGlyph::Typed},     {"Webdings", "\xCF", ui::GridGlyph::Computed},
      {"Webdings", "6", ui::GridGlyph::Lookup},    {"Wingdings", "=", ui::GridGlyph::Lookup},
      {"wingdings", "<", ui::GridGlyph::CodeList}, {"Webdings", "x", ui::GridGlyph::Unknown},
      {"Arial", "4", ui::GridGlyph::None},         {"Webdings", "", ui::GridGlyph::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.font) + " " + c.text);
    EXPECT_EQ(ui::GlyphFor(c.font, c.text), c.glyph);
  }
}

// Spaces around the number, a leading sign and leading zeros are accepted. Exponents, trailing
// letters and blank text are not numbers.
TEST(GridData, NumbersForSortingAndAlignment) {
  struct Case {
    const char* text;
    bool number;
    double value;
  } cases[] = {{"42", true, 42}, {" -3.5 ", true, -3.5}, {"+7", true, 7}, {"008", true, 8},
               {"1e3", false, 0}, {"12a", false, 0},     {"", false, 0},  {"  ", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    double v = 0;
    EXPECT_EQ(ui::ParseGridNumber(c.text, &v), c.number);
    // The value is checked only after a successful parse; the test promises nothing about it
    // otherwise.
    if (c.number) {
      EXPECT_DOUBLE_EQ(v, c.value);
    }
  }
}

// Red sits in the low byte and blue in the high one, so 0xE9FFFF has red 255, green 255 and blue
// 233.
TEST(Colors, WindowsColourValuesAreBlueGreenRed) {
  EXPECT_EQ(ui::Rgb(255, 0, 0), 0x0000FFu);
  EXPECT_EQ(ui::ToQColor(0xE9FFFF), QColor(255, 255, 233));
  EXPECT_EQ(ui::FromQColor(QColor(253, 215, 215)), 0xD7D7FDu);
}
