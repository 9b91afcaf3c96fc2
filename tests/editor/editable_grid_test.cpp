/*
 * Drives a grid in a shown form with simulated keys and mouse events to check when an in-place
 * edit starts and where its editor appears. A printable key starts the edit at once through
 * BeginEdit, while Enter and a double click ask for a deferred edit that reaches the grid later
 * through OnDeferredEdit. The deferral has one pending grid at a time, so a later request replaces
 * an earlier one and destroying the pending grid cancels it. The last test works out the editor's
 * rectangle from column widths and row heights in twips.
 */
#include "editor/deferred_edit.h"
#include "editor_fixture.h"

namespace {

using Style = CGridCellEdit::Style;

// Sends the full sequence a real double click gives, in which the second press arrives as a
// double-click event. The cell must be scrolled into view, as the point comes from its painted
// rectangle.
void DoubleClick(CMSFlexGrid& grid, int row, int col) {
  QPoint p = grid.CellRect(row, col).center();
  QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, p);
  QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, p);
  QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, p);
  QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, p);
}

}  // namespace

TEST(EditableGrid, OnlyAPrintableCharacterStartsAnEdit) {
  struct Case {
    const char* name;
    Qt::Key key;
    QString text;
    Qt::KeyboardModifiers modifiers;
    // The keys BeginEdit must receive; an empty list means that no edit starts and the editor
    // stays hidden.
    std::vector<short> begins;
  } cases[] = {
      {"letter", Qt::Key_A, "a", Qt::NoModifier, {'a'}},
      {"blank", Qt::Key_Space, " ", Qt::NoModifier, {' '}},
      {"e acute", Qt::Key_Eacute, QString(QChar(0xE9)), Qt::NoModifier, {0xE9}},
      {"backspace", Qt::Key_Backspace, "\b", Qt::NoModifier, {}},
      {"ctrl+a", Qt::Key_A, "\x01", Qt::ControlModifier, {}},
      {"delete", Qt::Key_Delete, "\x7f", Qt::NoModifier, {}},
      {"esc", Qt::Key_Escape, "\x1b", Qt::NoModifier, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new form for each case, so that the recorded keys start empty and the editor starts
    // hidden.
    EditForm f(Style::MultiLine);
    f.grid->SetText("x");
    f.grid->setFocus();
    QTest::sendKeyEvent(QTest::Press, f.grid, c.key, c.text, c.modifiers);
    EXPECT_EQ(f.grid->beginKeys, c.begins);
    EXPECT_EQ(f.editor->isVisible(), !c.begins.empty());
  }
}

// Tab would normally move the focus to the next widget. Here both keys reach the grid and step
// down a row, from row 1 to 2 and then to 3.
TEST(EditableGrid, TabIsTakenByTheGrid) {
  EditForm f(Style::MultiLine);
  f.grid->setFocus();
  QTest::keyClick(f.grid, Qt::Key_Tab);
  QTest::keyClick(f.grid, Qt::Key_Down);
  EXPECT_EQ(f.grid->nextRows, 2);
  EXPECT_EQ(f.grid->Row(), 3);
  EXPECT_TRUE(f.grid->hasFocus());
}

TEST(EditableGrid, EnterStartsTheEditAfterTheDelay) {
  EditForm f(Style::MultiLine);
  f.grid->SetText("cell text");
  f.grid->setFocus();
  QTest::keyClick(f.grid, Qt::Key_Return);
  // Nothing has begun right after the key; only the timer is running, with this grid as its
  // target.
  EXPECT_TRUE(f.grid->beginKeys.empty());
  EXPECT_TRUE(deferred_edit::TimerActive());
  EXPECT_EQ(deferred_edit::PendingGrid(), f.grid);
  QTRY_COMPARE_WITH_TIMEOUT(f.grid->deferredEdits, 1, 2000);
  EXPECT_EQ(f.grid->beginKeys, std::vector<short>{13});
  EXPECT_TRUE(f.editor->isVisible());
  EXPECT_EQ(f.editor->Text(), "cell text");
}

TEST(EditableGrid, TwoDoubleClicksWithinTheDelayStartOneEditOnTheSecondGrid) {
  EditFormWidget first(Style::MultiLine), second(Style::MultiLine);
  first.show();
  second.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
  DoubleClick(first.grid, 2, 1);
  DoubleClick(second.grid, 3, 2);
  EXPECT_EQ(deferred_edit::PendingGrid(), &second.grid);
  QTRY_COMPARE_WITH_TIMEOUT(second.grid.deferredEdits, 1, 2000);
  // Waits for twice the delay so that a second firing, or a late one for the first grid, would
  // show in the counts.
  QTest::qWait(2 * deferred_edit::kDelayMs);  // it falls due once
  EXPECT_EQ(second.grid.deferredEdits, 1);
  EXPECT_EQ(first.grid.deferredEdits, 0);
  EXPECT_EQ(second.grid.Row(), 3);
}

TEST(EditableGrid, APendingEditNeverReachesADestroyedGrid) {
  // This grid outlives the other, so a request wrongly handed back to it would be counted.
  auto keeper = std::make_unique<EditFormWidget>(Style::MultiLine);
  {
    // The grid that asked last goes away; the one before it was re-targeted and gets nothing.
    auto gone = std::make_unique<EditFormWidget>(Style::MultiLine);
    keeper->grid.StartDeferredEdit();
    gone->grid.StartDeferredEdit();
    // The counter is static and runs on across tests, so only its difference means anything.
    int destroyed = TestGrid::destroyed;
    gone.reset();
    EXPECT_EQ(TestGrid::destroyed, destroyed + 1);
  }
  EXPECT_EQ(deferred_edit::PendingGrid(), nullptr);
  EXPECT_FALSE(deferred_edit::TimerActive());
  QTest::qWait(2 * deferred_edit::kDelayMs);
  EXPECT_EQ(keeper->grid.deferredEdits, 0);

  // Another grid's request later still works.
  keeper->grid.StartDeferredEdit();
  QTRY_COMPARE_WITH_TIMEOUT(keeper->grid.deferredEdits, 1, 2000);
}

TEST(EditableGrid, TheEditorCoversTheCellByTheRectangleRule) {
  EditForm f(Style::MultiLine);
  TestGrid& g = *f.grid;
  EXPECT_EQ(g.OriginLeft(), 0);
  EXPECT_EQ(g.OriginTop(), 0);
  EXPECT_EQ(g.PixelsPerInchX(), g.logicalDpiX());
  const int widths[] = {250, 430, 3000};
  for (int c = 0; c < 3; ++c) g.SetColWidth(c, widths[c]);
  g.SetRows(30);
  g.SetRowHeight(4, 400);
  // Rows 1 and 2 are scrolled out, so only the fixed header and rows 3 and 4 lie above the edited
  // row.
  g.SetTopRow(3);
  g.SetRow(5);
  g.SetCol(2);
  // Extra height is in pixels and is added after the conversion from twips.
  g.extraHeight = 80;
  g.SetText("x");
  f.Open();

  // Computed in twips and truncated: the same place the grid paints the cell at.
  QRect rule = g.CellEditorRect(80);
  int ppi = g.PixelsPerInchX();
  // The widths are summed before converting, so there is one truncation: at 96 pixels per inch 680
  // twips give 45.33, hence 45.
  EXPECT_EQ(rule.left(), (250 + 430) * ppi / 1440);
  // The sum is 880 twips, which at 96 pixels per inch gives 58.
  EXPECT_EQ(rule.top(), (240 + 240 + 400) * g.PixelsPerInchY() / 1440);  // header, rows 3 and 4
  EXPECT_EQ(rule.width(), 3000 * ppi / 1440);
  EXPECT_EQ(rule.height(), 240 * g.PixelsPerInchY() / 1440 + 80);
  QRect painted = g.CellRect(5, 2);
  EXPECT_EQ(rule.topLeft(), painted.topLeft());
  // The editor is a child of the form and not of the grid's viewport, so the rectangle has to be
  // mapped to the form's coordinates.
  EXPECT_EQ(f.editor->geometry(), QRect(g.viewport()->mapTo(f.widget.get(), rule.topLeft()), rule.size()));
  EXPECT_TRUE(f.editor->isVisible());
  EXPECT_TRUE(f.Edit()->hasFocus());
}
