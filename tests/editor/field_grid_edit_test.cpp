// In-place editing of the record view's field grid on a catalogue built in a temporary folder:
// committing subfield and field rows with the delimiter character, the live field text, F2,
// and the row moves of an expanded field.
#include <gtest/gtest.h>

#include <QTest>

#include "catalog_fixture.h"
#include "editor/grid_cell_edit.h"
#include "editor/marc_field_grid.h"
#include "editor/record_form.h"
#include "editor/sorted_combo.h"
#include "editor/tab_ctrl.h"
#include "platform/prompts.h"

using fixture::Catalog;
using fixture::CellBack;
using fixture::ChooseTab;
using fixture::ChooseWorksheet;
using fixture::ClickCell;
using fixture::Occurrences;
using fixture::GridLines;
using namespace grid_rows;

namespace {




// The first 650 of record 1 expanded on the Subjects tab: row 1 the field, 2 $a, 3 $v, 4 $x.
CQuorvelView* OpenExpanded650(Catalog& cat) {
  CQuorvelView* view = cat.Open();
  ChooseTab(*view, 2);
  ClickCell(*view, 1, kColGlyph);
  return view;
}

}  // namespace

// A repeatable subfield ($x of 650) takes several occurrences from one commit, split at the
// delimiter character of 8=: its first character, "%" when 8= is empty; any other character
// stays in the text.
TEST(FieldGridEdit, RepeatableSubfieldSplitsAtTheDelimiter) {
  struct Case {
    std::string delimiterKey, typed, field;
    std::vector<std::string> xRows;
  };
  const std::vector<Case> cases = {
      {"%", "Ships%Boats", "#0^aWhales^vFiction.^xShips^xBoats", {"Ships", "Boats"}},
      {"", "Ships%Boats", "#0^aWhales^vFiction.^xShips^xBoats", {"Ships", "Boats"}},
      {"|", "50% off|Boats", "#0^aWhales^vFiction.^x50% off^xBoats", {"50% off", "Boats"}},
      {"/;", "Ships/Boats;Rafts", "#0^aWhales^vFiction.^xShips^xBoats;Rafts", {"Ships", "Boats;Rafts"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delimiterKey + " " + c.typed);
    Catalog cat;
    testkit::ScriptedPrompts prompts;
    Config().delimiterKey = c.delimiterKey;
    CQuorvelView* view = OpenExpanded650(cat);
    CMarcFieldGrid& g = view->Grid();
    ASSERT_EQ(g.TextMatrix(4, kColTag), "   $x");
    g.SetRow(4);
    g.SetCol(kColContent);
    g.CommitEdit(c.typed);
    EXPECT_EQ(Occurrences(view->Session().Database(), 650)[0], c.field);
    EXPECT_EQ(g.TextMatrix(1, kColContent), c.field);
    std::vector<std::string> xRows;
    for (int r = 2; r < g.Rows() && IsSubfieldRow(g, r); ++r)
      if (g.TextMatrix(r, kColTag) == "   $x") xRows.push_back(g.TextMatrix(r, kColContent));
    EXPECT_EQ(xRows, c.xRows);
    EXPECT_TRUE(prompts.Shown().empty());
    Config().delimiterKey = "%";
  }
}

// A non-repeatable subfield and a non-repeatable field cut the text at the delimiter character
// after their own message; a repeatable field row becomes several occurrences in place, the
// later ones keeping their order behind them.
TEST(FieldGridEdit, DelimiterInNonRepeatableRowsAndRepeatableFieldRows) {
  Catalog cat;
  testkit::ScriptedPrompts prompts;
  Messages().SetText(371, "No delimiter in this field");
  Messages().SetText(372, "No delimiter in this subfield");
  CQuorvelView* view = cat.Open();
  CMarcFieldGrid& g = view->Grid();
  CTyxoDatabase& db = view->Session().Database();

  // 245 on the Description tab, expanded: $a on row 2.
  ChooseTab(*view, 1);
  ASSERT_EQ(g.TextMatrix(1, kColTag), "245");
  ClickCell(*view, 1, kColGlyph);
  ASSERT_EQ(g.TextMatrix(2, kColTag), "   $a");
  prompts.ExpectMessage("No delimiter in this subfield");
  g.SetRow(2);
  g.CommitEdit("Moby%Dick");
  EXPECT_EQ(Occurrences(db, 245), std::vector<std::string>{"10^aMoby^bor the whale /^cHerman Melville."});
  EXPECT_EQ(g.TextMatrix(2, kColContent), "Moby");

  // The field row itself (collapsed again by the rebuild of the tab).
  ChooseTab(*view, 0);
  ChooseTab(*view, 1);
  ASSERT_EQ(g.TextMatrix(1, kColTag), "245");
  prompts.ExpectMessage("No delimiter in this field");
  g.SetRow(1);
  g.CommitEdit("10^aShort%title");
  EXPECT_EQ(Occurrences(db, 245), std::vector<std::string>{"10^aShort"});
  EXPECT_TRUE(prompts.AllConsumed());

  // 650 is repeatable: A%B in occurrence 1 of (Whales, Sea stories) gives A, B, Sea stories.
  ChooseTab(*view, 2);
  g.SetRow(1);
  g.CommitEdit("#0^aA%#0^aB");
  EXPECT_EQ(Occurrences(db, 650), (std::vector<std::string>{"#0^aA", "#0^aB", "#0^aSea stories."}));
  std::vector<std::string> lines = GridLines(g);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3),
            (std::vector<std::string>{"650|Subject|#0^aA", "650|Subject|#0^aB", "650|Subject|#0^aSea stories."}));
  // The row after the pieces becomes current.
  EXPECT_EQ(view->Session().Roles().current, 3);
  EXPECT_EQ(g.Row(), 3);
}

// F2 on the second of three $x rows removes exactly that occurrence; a subfield the field
// definition does not list ($z) and the indicators are kept. F2 on a field row deletes that
// occurrence of the field.
TEST(FieldGridEdit, F2DeletesTheOccurrenceOfTheRow) {
  Catalog cat("1006 a\n245 10^aT\n650 #0^aWhales^xOne^xTwo^xThree^zkept\n650 #0^aSea stories.\n");
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.Open();
  CMarcFieldGrid& g = view->Grid();
  ChooseTab(*view, 2);
  ClickCell(*view, 1, kColGlyph);
  ASSERT_EQ(g.TextMatrix(4, kColContent), "Two");
  g.SetRow(4);
  QTest::keyClick(&g, Qt::Key_F2);
  EXPECT_EQ(Occurrences(view->Session().Database(), 650), (std::vector<std::string>{"#0^aWhales^xOne^xThree^zkept", "#0^aSea stories."}));
  EXPECT_TRUE(view->Session().Modified());
  EXPECT_EQ(g.TextMatrix(3, kColContent), "One");
  EXPECT_EQ(g.TextMatrix(4, kColContent), "Three");

  // Editing the $a row keeps the undefined $z too.
  g.SetRow(2);
  g.CommitEdit("Orcas");
  EXPECT_EQ(Occurrences(view->Session().Database(), 650)[0], "#0^aOrcas^xOne^xThree^zkept");

  // F2 on the second 650's field row.
  view->Session().Roles().expansionActive = false;
  view->RepaintRows();
  ASSERT_EQ(g.TextMatrix(2, kColContent), "#0^aSea stories.");
  g.SetRow(2);
  QTest::keyClick(&g, Qt::Key_F2);
  EXPECT_EQ(Occurrences(view->Session().Database(), 650), std::vector<std::string>{"#0^aOrcas^xOne^xThree^zkept"});
}

// While a subfield is typed, its field's text follows in the grid (not in the record); Tab on
// the last subfield row goes back to the first, Up on the first to the last.
TEST(FieldGridEdit, LiveFieldTextAndCyclingThroughSubfieldRows) {
  Catalog cat;
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = OpenExpanded650(cat);
  CMarcFieldGrid& g = view->Grid();
  g.SetRow(4);
  g.SetCol(kColContent);
  short key = 'S';
  g.BeginEdit(&key);
  ASSERT_TRUE(g.CellEditor()->isVisible());
  EXPECT_EQ(g.TextMatrix(1, kColContent), "#0^aWhales^vFiction.^xS");
  EXPECT_EQ(Occurrences(view->Session().Database(), 650)[0], "#0^aWhales^vFiction.");
  EXPECT_TRUE(view->Session().Modified());
  EXPECT_EQ(view->Form().ContentLength()->TextMatrix(0, 0), "1");
  g.CommitOpenEditor();
  EXPECT_FALSE(g.CellEditor()->isVisible());
  EXPECT_EQ(Occurrences(view->Session().Database(), 650)[0], "#0^aWhales^vFiction.^xS");

  g.SetRow(4);
  QTest::keyClick(&g, Qt::Key_Tab);
  EXPECT_EQ(g.Row(), 2);
  QTest::keyClick(&g, Qt::Key_Up);
  EXPECT_EQ(g.Row(), 4);
  QTest::keyClick(&g, Qt::Key_Down);
  EXPECT_EQ(g.Row(), 2);
}

// Esc on a subfield row collapses its field once the deferral has run out.
TEST(FieldGridEdit, EscOnASubfieldRowCollapsesTheField) {
  Catalog cat;
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = OpenExpanded650(cat);
  CMarcFieldGrid& g = view->Grid();
  ASSERT_TRUE(view->Session().Roles().expansionActive);
  g.SetRow(3);
  QTest::keyClick(&g, Qt::Key_Escape);
  EXPECT_TRUE(view->Session().Roles().expansionActive);
  QTRY_VERIFY_WITH_TIMEOUT(!view->Session().Roles().expansionActive, 2000);
  EXPECT_EQ(GridLines(g).size(), 3u);
}

// Delimiter characters already stored stay text: only the ones an edit adds split or cut. A
// cell committed as it was changes nothing in the record and leaves it unmodified.
TEST(FieldGridEdit, OnlyAddedDelimitersSplitAndUnchangedCommitsChangeNothing) {
  struct Case {
    const char* what;
    int tab;
    bool expand;        // edit the first subfield row of the field on row 1
    int row;            // the grid row edited
    const char* typed;  // appended at the end of the cell's text ("": Enter on it unchanged)
    int tag;
    std::vector<std::string> stored;
    bool modified;
  };
  const std::vector<Case> cases = {
      {"field row unchanged", 0, false, 1, "", 1, {"QRV50%1"}, false},
      {"field row, text added", 0, false, 1, "x", 1, {"QRV50%1x"}, true},
      {"subfield row unchanged", 1, true, 2, "", 245, {"10^a100% cotton"}, false},
      {"subfield row, text added", 1, true, 2, " shirt", 245, {"10^a100% cotton shirt"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Catalog cat("1006 a\n1 QRV50%1\n245 10^a100% cotton\n500 ##^aSold 50% off\n");
    testkit::ScriptedPrompts prompts;
    CQuorvelView* view = cat.OpenActive();
    ASSERT_NE(view, nullptr);
    CMarcFieldGrid& g = view->Grid();
    ChooseTab(*view, c.tab);
    if (c.expand) ClickCell(*view, 1, kColGlyph);
    QWidget* edit = fixture::EditByEnter(g, c.row);
    ASSERT_NE(edit, nullptr);
    QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(edit, c.typed);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(Occurrences(view->Session().Database(), c.tag), c.stored);
    EXPECT_EQ(view->Session().Modified(), c.modified);
    EXPECT_TRUE(prompts.Shown().empty());
  }

  // A repeatable field row splits at the delimiter characters added to its text only.
  Catalog cat("1006 a\n245 10^aT\n500 ##^aSold 50% off\n");
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.Open();
  CMarcFieldGrid& g = view->Grid();
  ChooseTab(*view, 1);
  ASSERT_EQ(g.TextMatrix(2, kColTag), "500");
  g.SetRow(2);
  g.CommitEdit("##^aSold 50% off today");
  EXPECT_EQ(Occurrences(view->Session().Database(), 500), std::vector<std::string>{"##^aSold 50% off today"});
  g.SetRow(2);
  g.CommitEdit("##^aSold 50% off today%##^aSecond");
  EXPECT_EQ(Occurrences(view->Session().Database(), 500), (std::vector<std::string>{"##^aSold 50% off today", "##^aSecond"}));
  EXPECT_TRUE(prompts.Shown().empty());
}

// Opening the editor of an absent field's subfield and leaving it adds no "##" occurrence.
TEST(FieldGridEdit, LeavingAnUntouchedEditorAddsNothing) {
  Catalog cat;
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.OpenActive();
  ASSERT_NE(view, nullptr);
  CMarcFieldGrid& g = view->Grid();
  ChooseTab(*view, 1);
  ASSERT_EQ(g.TextMatrix(2, kColTag), "500");
  ASSERT_TRUE(Occurrences(view->Session().Database(), 500).empty());
  ClickCell(*view, 2, kColGlyph);
  ASSERT_EQ(g.TextMatrix(3, kColTag), "   $a");
  ASSERT_NE(fixture::EditByEnter(g, 3), nullptr);
  view->Form().WorksheetList()->setFocus();
  QTRY_VERIFY_WITH_TIMEOUT(!g.CellEditor()->isVisible(), 2000);
  EXPECT_TRUE(Occurrences(view->Session().Database(), 500).empty());
  EXPECT_FALSE(view->Session().Modified());
}

// A key typed on a subfield row whose glyph column is current (as after a "±" opened the
// field) edits the content cell, covered by the editor; Esc restores it. Enter then Esc marks
// nothing modified.
TEST(FieldGridEdit, TheEditorAlwaysEditsTheContentCell) {
  Catalog cat;
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.OpenActive();
  ASSERT_NE(view, nullptr);
  CMarcFieldGrid& g = view->Grid();
  ChooseTab(*view, 1);
  ASSERT_EQ(g.TextMatrix(1, kColTag), "245");
  g.SetRow(1);
  g.SetCol(kColGlyph);
  g.setFocus();
  QTest::keyClick(&g, 'x');  // on "±": expands
  ASSERT_TRUE(view->Session().Roles().expansionActive);
  ASSERT_EQ(g.Row(), 2);
  g.SetCol(kColGlyph);
  QTest::keyClick(&g, 'y');
  ASSERT_TRUE(g.CellEditor()->isVisible());
  EXPECT_EQ(g.Col(), kColContent);
  EXPECT_EQ(g.CellEditor()->Text(), "yMoby Dick :");
  EXPECT_GT(g.CellEditor()->width(), 100);
  QTest::keyClick(g.CellEditor()->EditWidget(), Qt::Key_Escape);
  EXPECT_FALSE(g.CellEditor()->isVisible());
  EXPECT_EQ(g.TextMatrix(2, kColContent), "Moby Dick :");
  EXPECT_EQ(Occurrences(view->Session().Database(), 245)[0], "10^aMoby Dick :^bor the whale /^cHerman Melville.");

  view->OnReloadRecord();
  ChooseTab(*view, 0);
  ASSERT_EQ(g.TextMatrix(1, kColTag), "001");
  QWidget* edit = fixture::EditByEnter(g, 1);
  ASSERT_NE(edit, nullptr);
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_FALSE(view->Session().Modified());
}

// Up onto a subfield row leaves the validation on leaving a row switched on.
TEST(FieldGridEdit, UpKeepsValidationOnLeave) {
  Catalog cat;
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = OpenExpanded650(cat);
  CMarcFieldGrid& g = view->Grid();
  g.SetRow(3);
  QTest::keyClick(&g, Qt::Key_Up);
  ASSERT_EQ(g.Row(), 2);
  EXPECT_TRUE(view->Session().Roles().validateOnLeave);
}
