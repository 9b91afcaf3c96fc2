#include "defs/fdt21_dlg.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "defs/fdt21_install.h"
#include "defs_fixture.h"
#include "editor/grid_rows.h"
#include "testkit.h"

namespace {

using defs_fixture::Table;
using defs_fixture::Values;

// A double-click arrives as press, release, double-click, release.
void DoubleClick(CMSFlexGrid& grid, int row) {
  const QPoint p = grid.CellRect(row, 2).center();
  QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, p);
  QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, p);
  QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, p);
  QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, p);
}

struct ShownDialog {
  explicit ShownDialog(int ldrBase = 1000) {
    const Fdt21Editor::Paths p = Table::Paths();
    dlg.SetFdtPath(p.table);
    dlg.SetSourceFdtPath(p.source);
    dlg.SetHelpPath(p.help);
    dlg.SetLdrBase(ldrBase);
    dlg.SetDatabaseName("BIBLIO");
    dlg.InitDialog();
    dlg.show();
  }
  CFdtDetailGrid& Grid() { return dlg.DetailGrid(); }
  QLineEdit* Edit() { return qobject_cast<QLineEdit*>(dlg.CellEdit().EditWidget()); }
  void ClickDetail(int row, int col) {
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, Grid().CellRect(row, col).center());
  }
  void DoubleClickList(int row) { DoubleClick(dlg.ListGrid(), row); }
  // Enter on the value cell of a row, then the text typed over the whole value and Enter.
  void Type(int row, const QString& text) {
    ClickDetail(row, CFdtDetailGrid::kColValue);
    QTest::keyClick(&Grid(), Qt::Key_Return);
    QTRY_VERIFY(dlg.CellEdit().isVisible());
    QTest::keyClicks(Edit(), text);
    QTest::keyClick(Edit(), Qt::Key_Return);
  }
  CFdt21Dlg dlg;
};

int RowOfTag(const Fdt21Editor& editor, const std::string& tag) {
  for (int r = 1; r <= editor.List().Count(); ++r)
    if (editor.List().Row(r).summary.tag == tag) return r;
  return 0;
}

}  // namespace

TEST(Fdt21Dlg, OpensWithItsListAndFirstDefinition) {
  Table t;
  testkit::ScriptedPrompts prompts;
  ShownDialog d;
  EXPECT_EQ(d.dlg.windowTitle(), "E53 - BIBLIO");
  EXPECT_EQ(d.dlg.Control<QPushButton>(CFdt21Dlg::kAddButton)->text(), "E130");
  EXPECT_FALSE(d.dlg.Control<QPushButton>(CFdt21Dlg::kOpenButton)->isEnabled());
  CMSFlexGrid& list = d.dlg.ListGrid();
  ASSERT_EQ(list.Rows(), 6);
  EXPECT_EQ(list.TextMatrix(0, 1), "E315");
  EXPECT_EQ(list.TextMatrix(1, 0), "008");
  EXPECT_EQ(list.TextMatrix(4, 4), "abc");
  EXPECT_EQ(fixture::CellBack(list, 1, 2), CFdt21Dlg::kHighlight);
  EXPECT_EQ(fixture::CellBack(list, 2, 2), 0xFFFFFFu);
  CFdtDetailGrid& grid = d.Grid();
  ASSERT_EQ(grid.Rows(), 1 + 12);
  EXPECT_EQ(grid.TextMatrix(1, CFdtDetailGrid::kColLabel), "L40");
  EXPECT_EQ(grid.TextMatrix(1, CFdtDetailGrid::kColValue), "008");
  EXPECT_EQ(grid.TextMatrix(6, CFdtDetailGrid::kColRepeat), "%");
  EXPECT_EQ(grid.TextMatrix(6, CFdtDetailGrid::kColExpand), grid_rows::kExpandGlyph);
  // Keys move the list highlight; Enter loads the highlighted definition.
  QTest::keyClick(&list, Qt::Key_Down);
  QTest::keyClick(&list, Qt::Key_Down);
  EXPECT_EQ(d.dlg.Editor().Highlighted(), 3);
  EXPECT_EQ(fixture::CellBack(list, 3, 0), CFdt21Dlg::kHighlight);
  EXPECT_EQ(fixture::CellBack(list, 1, 0), 0xFFFFFFu);
  QTest::keyClick(&list, Qt::Key_Return);
  EXPECT_EQ(grid.TextMatrix(1, CFdtDetailGrid::kColValue), "20");
  d.dlg.Control<QPushButton>(CFdt21Dlg::kCancelButton)->click();
  EXPECT_EQ(d.dlg.EndCode(), platform::IDCANCEL);
}

// The commit checks warn and keep the typed value; a value that passes moves to the next row.
TEST(Fdt21Dlg, CommitChecksKeepTheTypedValue) {
  Table t;
  testkit::ScriptedPrompts prompts;
  ShownDialog d;
  prompts.ExpectMessage("L47 E384");
  d.Type(8, "abc");
  EXPECT_EQ(d.Grid().TextMatrix(8, CFdtDetailGrid::kColValue), "abc");
  EXPECT_EQ(Values(d.dlg.Editor(), "020"), std::vector<std::string>{"abc"});
  EXPECT_FALSE(d.dlg.Editor().LastCommitPassed());
  prompts.ExpectMessage("E380");
  d.Type(1, "1500");
  d.Type(1, "1006");
  EXPECT_TRUE(d.dlg.Editor().LastCommitPassed());
  EXPECT_EQ(d.Grid().CurrentRow(), 2);
  EXPECT_EQ(fixture::CellBack(d.Grid(), 2, CFdtDetailGrid::kColValue), CFdtDetailGrid::kHighlight);
  EXPECT_EQ(fixture::CellBack(d.Grid(), 1, CFdtDetailGrid::kColValue), 0xFFFFFFu);
  EXPECT_TRUE(d.dlg.Editor().Modified());
  EXPECT_TRUE(prompts.AllConsumed());
}

// Enter on the 004 row of a variable-length definition says why and opens nothing; the rows
// of value editors open no cell edit.
TEST(Fdt21Dlg, TypeCodeNeedsAFixedLength) {
  Table t;
  testkit::ScriptedPrompts prompts;
  ShownDialog d;
  d.DoubleClickList(RowOfTag(d.dlg.Editor(), "245"));
  ASSERT_EQ(Values(d.dlg.Editor(), "001"), std::vector<std::string>{"245"});
  d.ClickDetail(3, CFdtDetailGrid::kColValue);
  prompts.ExpectMessage("E362");
  short key = 'x';
  d.Grid().BeginEdit(&key);
  EXPECT_FALSE(d.dlg.CellEdit().isVisible());
  d.ClickDetail(11, CFdtDetailGrid::kColValue);
  EXPECT_TRUE(d.dlg.Control<QPushButton>(CFdt21Dlg::kOpenButton)->isEnabled());
  d.Grid().BeginEdit(&key);
  EXPECT_FALSE(d.dlg.CellEdit().isVisible());
  EXPECT_FALSE(d.dlg.Editor().Modified());
  EXPECT_TRUE(prompts.AllConsumed());
}

// "%" adds an occurrence and F2 removes one, renumbering the 100 rows.
TEST(Fdt21Dlg, RepeatGlyphAndF2) {
  Table t;
  testkit::ScriptedPrompts prompts;
  ShownDialog d;
  d.DoubleClickList(RowOfTag(d.dlg.Editor(), "245"));
  d.ClickDetail(12, CFdtDetailGrid::kColRepeat);
  ASSERT_EQ(d.Grid().Rows(), 15);
  EXPECT_EQ(d.Grid().TextMatrix(13, CFdtDetailGrid::kColValue), "^o3^r0^l0^w0");
  EXPECT_EQ(d.Grid().TextMatrix(14, CFdtDetailGrid::kColValue), "^cc^nResponsibility^o4^r0^l0^w0");
  d.ClickDetail(6, CFdtDetailGrid::kColRepeat);  // 015: a "^n?" row after the last 015
  ASSERT_EQ(d.Grid().Rows(), 16);
  EXPECT_EQ(d.Grid().TextMatrix(8, CFdtDetailGrid::kColValue), "^n?");
  d.ClickDetail(6, CFdtDetailGrid::kColRepeat);  // one "^n?" below already: nothing
  EXPECT_EQ(d.Grid().Rows(), 16);
  d.ClickDetail(14, CFdtDetailGrid::kColValue);
  QTest::keyClick(&d.Grid(), Qt::Key_F2);
  ASSERT_EQ(d.Grid().Rows(), 15);
  EXPECT_EQ(d.Grid().TextMatrix(14, CFdtDetailGrid::kColValue), "^cc^nResponsibility^o3^r0^l0^w0");
  EXPECT_EQ(d.Grid().CurrentRow(), 14);
  d.ClickDetail(9, CFdtDetailGrid::kColValue);  // the single 016 row is cleared
  QTest::keyClick(&d.Grid(), Qt::Key_F2);
  EXPECT_EQ(d.Grid().TextMatrix(9, CFdtDetailGrid::kColValue), "");
  EXPECT_EQ(d.Grid().TextMatrix(9, 0 + CFdtDetailGrid::kColLabel), "L46");
  EXPECT_TRUE(d.dlg.Editor().Modified());
  // "±" on a 100 row opens its value editor.
  prompts.ExpectDialog("CFdtSubfieldDlg", [](platform::ModalDialog&) { return platform::IDCANCEL; });
  d.ClickDetail(12, CFdtDetailGrid::kColExpand);
  EXPECT_TRUE(prompts.AllConsumed());
}

// On the demo catalogue: the menu command opens the editor on the catalogue's table; a changed
// name and repeatability and a subfield definition removed with F2 are saved, and after OK the
// record view uses the changed definition.
TEST(Fdt21Dlg, DemoCatalogueEditedAndUsedByTheView) {
  fixture::Catalog cat{fixture::DemoSources{}};
  testkit::ScriptedPrompts prompts;
  InstallFieldDefinitionEditor();
  CQuorvelView* view = cat.Open();
  ASSERT_NE(view, nullptr);
  CRecordSession& session = view->Session();
  const std::string table = cat.tmp.Path() + "/c/cat/demo/quorvel/fdt21.";
  prompts.ExpectDialog("CFdt21Dlg", [&](platform::ModalDialog& modal) {
    auto& dlg = static_cast<CFdt21Dlg&>(modal);
    dlg.InitDialog();
    dlg.show();
    EXPECT_TRUE(std::filesystem::exists(table + "ms~"));
    Fdt21Editor& editor = dlg.Editor();
    CMSFlexGrid& list = dlg.ListGrid();
    const int row = RowOfTag(editor, "245");
    DoubleClick(list, row);
    EXPECT_EQ(Values(editor, "001"), std::vector<std::string>{"245"});
    CFdtDetailGrid& grid = dlg.DetailGrid();
    auto type = [&](int r, const QString& text) {
      QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(r, CFdtDetailGrid::kColValue).center());
      QTest::keyClick(&grid, Qt::Key_Return);
      EXPECT_TRUE(QTest::qWaitFor([&] { return dlg.CellEdit().isVisible(); }));
      QTest::keyClicks(dlg.CellEdit().EditWidget(), text);
      QTest::keyClick(dlg.CellEdit().EditWidget(), Qt::Key_Return);
    };
    type(2, "Title proper statement");
    type(4, "1");
    const int last = grid.Rows() - 1;  // the 100 row of subfield p
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(last, CFdtDetailGrid::kColValue).center());
    QTest::keyClick(&grid, Qt::Key_F2);
    dlg.Control<QPushButton>(CFdt21Dlg::kSaveButton)->click();
    EXPECT_FALSE(editor.Modified());
    dlg.Control<QPushButton>(platform::IDOK)->click();
    return dlg.EndCode();
  });
  view->OnEditFdt21();
  EXPECT_TRUE(prompts.AllConsumed());
  EXPECT_FALSE(std::filesystem::exists(table + "ms~"));
  const FieldDef* title = nullptr;
  for (const FieldDef& d : session.Dictionary().Entries())
    if (d.tag == "245") title = &d;
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->name, "Title proper statement");
  EXPECT_EQ(title->repeatable, 1);
  EXPECT_EQ(title->subfieldCount, 4);
  // The field grid shows the 245 row repeatable (on the worksheet's second tab).
  fixture::ChooseTab(*view, 1);
  CMSFlexGrid& grid = view->Grid();
  int titleRow = 0;
  for (int r = 1; r < grid.Rows(); ++r)
    if (grid.TextMatrix(r, grid_rows::kColTag) == "245") titleRow = r;
  ASSERT_GT(titleRow, 0);
  EXPECT_EQ(grid.TextMatrix(titleRow, grid_rows::kColRepeat), grid_rows::kRepeatGlyph);
}

// A catalogue without fdt21.mst and without a field definition text file: the editor runs, names
// the missing file and ends with Cancel, so the window stays empty and the quorvel folder goes
// again.
TEST(Fdt21Dlg, CatalogueWithoutTableStaysEmpty) {
  fixture::Catalog cat(fixture::kRecords, false);
  InstallFieldDefinitionEditor();
  testkit::ScriptedPrompts prompts;
  prompts.ExpectMessage("Build the field definition table?", platform::IDYES)
      .ExpectDialog("CFdt21Dlg",
                    [](platform::ModalDialog& modal) {
                      auto& dlg = static_cast<CFdt21Dlg&>(modal);
                      dlg.InitDialog();
                      return dlg.EndCode();
                    })
      .ExpectMessage(" - C:\\cat\\biblio\\BIBLIO.fdt");
  CQuorvelView* view = cat.Open();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(prompts.AllConsumed());
  EXPECT_EQ(view->Grid().Rows(), 1);
  EXPECT_FALSE(cat.HostExists("c/cat/biblio/quorvel"));
  EXPECT_EQ(cat.LogText(), "");
}
