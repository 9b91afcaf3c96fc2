// The record view's edit commands reach its cell editor, also as the main window's shortcuts
// while the editor has the focus.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTest>

#include "catalog_fixture.h"
#include "editor/grid_cell_edit.h"
#include "editor/marc_field_grid.h"
#include "editor/record_form.h"
#include "ui/accelerators.h"
#include "ui/command_ids.h"
#include "ui/command_router.h"

namespace {

// Opens the view's cell editor over the content cell of row 1 with the cell's text.
CGridCellEdit* OpenCellEditor(CQuorvelView& view) {
  CMarcFieldGrid& g = view.Grid();
  g.SetRow(1);
  g.SetCol(5);
  CGridCellEdit* editor = view.Form().CellEditor();
  // The row and column come first because Text takes no cell and has to give the text of the one
  // just selected.
  editor->LoadText(g.Text());
  g.ShowCellEditor(0);
  return editor;
}

}  // namespace

TEST(RecordViewCommands, CtrlZInTheCellEditorReachesTheViewsUndo) {
  fixture::Catalog cat;
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.Open();
  ASSERT_NE(view, nullptr);
  // The chain holds a bare pointer to this test's view, so it is cleared at the end, before the
  // fixture goes away.
  ui::Router().SetChain([view] { return std::vector<ui::CommandTarget*>{view}; });
  ui::InstallAccelerators(cat.window.get(), ui::Router());
  cat.window->activateWindow();
  // Activation and focus arrive through the event loop; keys sent before that could miss the
  // editor and its shortcuts.
  ASSERT_TRUE(QTest::qWaitForWindowActive(cat.window.get()));

  CGridCellEdit* editor = OpenCellEditor(*view);
  QWidget* edit = editor->EditWidget();
  edit->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }));
  // The caret stands at the start after loading, so the typed letters land before the text, and
  // one undo takes both away.
  QTest::keyClicks(edit, "xy");
  ASSERT_EQ(editor->Text(), "xyQRV000001");
  QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(editor->Text(), "QRV000001");
  ui::Router().SetChain(nullptr);
}

TEST(RecordViewCommands, CopyAndPasteGoToTheCellEditor) {
  fixture::Catalog cat;
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.Open();
  CGridCellEdit* editor = OpenCellEditor(*view);
  editor->SelectAll();
  ASSERT_TRUE(view->RunCommand(ui::cmd::kEditCopy));
  // Emptied first, so that the text seen after the paste can only have come from the clipboard.
  editor->LoadText("");
  ASSERT_TRUE(view->RunCommand(ui::cmd::kEditPaste));
  EXPECT_EQ(editor->Text(), "QRV000001");
  editor->SelectAll();
  ASSERT_TRUE(view->RunCommand(ui::cmd::kEditCut));
  EXPECT_EQ(editor->Text(), "");
  // One undo brings back the whole text that the cut removed.
  ASSERT_TRUE(view->RunCommand(ui::cmd::kEditUndo));
  EXPECT_EQ(editor->Text(), "QRV000001");
}
