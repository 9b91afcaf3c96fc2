/*
 * Runs the in-place cell editor in its multi-line and single-line styles against a test grid and a
 * record view double that record what the editor asks of them. The grid loads its cell into the
 * editor; a user's change is then cleared of typed delimiters, logged once per record through the
 * active record view and reported to the grid. Enter commits the text, Esc puts the old text back,
 * and losing the focus leaves the typed text in the cell. The active record view is shared state,
 * so it is set before an editor is used and cleared afterwards. The last tests place the form in a
 * dialog and a main window to see which keys get out of the editor.
 */
#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor_fixture.h"

namespace {

using Style = CGridCellEdit::Style;

// Gives the test instances readable suffixes instead of index numbers.
std::string StyleName(const ::testing::TestParamInfo<Style>& info) {
  return info.param == Style::MultiLine ? "MultiLine" : "SingleLine";
}

// Each TEST_P below runs once for each style, with the same expectations unless the test itself
// asks for the style.
class CellEdit : public ::testing::TestWithParam<Style> {
 protected:
  void SetUp() override {
    Messages().SetText(370, kWarning370);
    SetActiveRecordView(&view);
  }
  // The view is a member of the fixture, so it must stop being the active one before it is
  // destroyed. The message text is shared by other tests and is emptied again.
  void TearDown() override {
    ClearActiveRecordView(&view);
    Messages().SetText(370, "");
  }
  // Opens the editor on the current cell, loaded with text and the caret at position caret.
  void OpenWith(EditForm& f, const std::string& text, int caret) {
    f.grid->SetText(text);
    f.Open();
    // Open selects the whole text as Enter does; without this the next typed character would
    // replace it.
    f.editor->ClearSelection();
    f.editor->SetCursorPosition(caret);
  }
  // The cell properties are read from the current cell, so row and column are set first. The
  // expected values are those the double's constructor gave the cell.
  void ExpectHelpCellRestored() {
    view.help.SetRow(0);
    view.help.SetCol(0);
    EXPECT_EQ(view.help.Text(), "Title proper");
    EXPECT_EQ(view.help.CellAlignment(), CMSFlexGrid::kAlignLeftCenter);
    EXPECT_EQ(view.help.CellForeColor(), 0x000096u);
    EXPECT_FALSE(view.help.CellFontBold());
    EXPECT_FLOAT_EQ(view.help.CellFontSize(), 9);
  }

  testkit::ScriptedPrompts prompts;  // the editors show no message box
  RecordViewDouble view;
};

INSTANTIATE_TEST_SUITE_P(Styles, CellEdit, ::testing::Values(Style::MultiLine, Style::SingleLine), StyleName);

}  // namespace

TEST_P(CellEdit, TypedDelimiterIsRemovedAndWarnedOfInTheHelpLineUntilTheNextKey) {
  EditForm f(GetParam());
  OpenWith(f, "abc", 1);
  // Counts are compared with a baseline, so changes made while opening do not matter.
  int changes = f.grid->editChanges;
  QTest::keyClick(f.Edit(), '^');
  EXPECT_EQ(f.editor->Text(), "abc");
  // The caret goes back to where it stood before the delimiter, so typing can go on at the same
  // place.
  EXPECT_EQ(f.editor->CursorPosition(), 1);
  EXPECT_TRUE(f.editor->WarningShown());
  view.help.SetRow(0);
  view.help.SetCol(0);
  EXPECT_EQ(view.help.Text(), kWarning370);
  EXPECT_EQ(view.help.CellAlignment(), CMSFlexGrid::kAlignCenterCenter);
  EXPECT_EQ(view.help.CellForeColor(), 0x0000FFu);  // pure red
  EXPECT_TRUE(view.help.CellFontBold());
  EXPECT_FLOAT_EQ(view.help.CellFontSize(), 12);
  EXPECT_EQ(f.grid->editChanges, changes + 1);  // one change reached the grid

  // This key does two things: it is inserted at the kept caret position, and its change restores
  // the help cell's text, alignment, colour and font.
  QTest::keyClick(f.Edit(), 'x');
  EXPECT_EQ(f.editor->Text(), "axbc");
  EXPECT_FALSE(f.editor->WarningShown());
  ExpectHelpCellRestored();
}

TEST_P(CellEdit, EveryPastedDelimiterGoesAtOnceWithOneWarning) {
  EditForm f(GetParam());
  OpenWith(f, "abc", 1);
  // Three delimiters among three letters: xyz goes in at position 1, which leaves the caret at 1 +
  // 3 = 4.
  QApplication::clipboard()->setText("x^y^^z");
  int changes = f.grid->editChanges;
  QTest::keyClick(f.Edit(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(f.editor->Text(), "axyzbc");
  EXPECT_EQ(f.editor->CursorPosition(), 4);
  EXPECT_TRUE(f.editor->WarningShown());
  // The paste and the removal of its delimiters reach the grid as one change.
  EXPECT_EQ(f.grid->editChanges, changes + 1);

  // Text the program inserts as if typed is checked the same way.
  f.editor->InsertTyped("^q");
  EXPECT_EQ(f.editor->Text(), "axyzqbc");
  EXPECT_TRUE(f.editor->WarningShown());  // shown anew after the restore of this change
  // A deletion is a change as well, so it too takes the warning away.
  QTest::keyClick(f.Edit(), Qt::Key_Backspace);
  ExpectHelpCellRestored();
}

// Only delimiters that come in with a change are removed. Those already in a loaded field mark its
// subfields and must survive typing before, after and beside them.
TEST_P(CellEdit, DelimitersInLoadedTextAreKept) {
  EditForm f(GetParam());
  f.grid->SetText("^aTitle^bSub");
  short key = 'x';
  f.grid->BeginEdit(&key);  // loads the cell, then types x at the start
  EXPECT_EQ(f.editor->Text(), "x^aTitle^bSub");
  EXPECT_FALSE(f.editor->WarningShown());
  f.editor->SetCursorPosition(static_cast<int>(f.editor->Text().size()));
  QTest::keyClick(f.Edit(), 'y');
  EXPECT_EQ(f.editor->Text(), "x^aTitle^bSuby");

  // A delimiter typed on the grid next to loaded ones: only the typed one goes.
  key = '^';
  // Nothing was committed, so the cell still holds its first text and this call loads it again;
  // the x and y typed before are gone.
  f.grid->BeginEdit(&key);
  EXPECT_EQ(f.editor->Text(), "^aTitle^bSub");
  EXPECT_EQ(f.editor->CursorPosition(), 0);
  EXPECT_TRUE(f.editor->WarningShown());
}

// The view's ChangeLogged flag keeps it to one entry for a record, however many edits and cells
// follow.
TEST_P(CellEdit, FirstChangeOfARecordQueuesOneUpdatedEntry) {
  EditForm f(GetParam());
  f.grid->SetText("old");
  f.Open();
  // Loading raises a change only in the single-line editor, and never reaches the grid.
  std::vector<std::string> afterLoad;
  // In the single-line style the load itself has queued the entry and set the flag, so the typing
  // below adds none.
  if (GetParam() == Style::SingleLine) afterLoad = {"Updated"};
  EXPECT_EQ(view.queued, afterLoad);
  EXPECT_EQ(f.grid->editChanges, 0);

  QTest::keyClicks(f.Edit(), "ab");
  // Esc takes the text back but not the flag or the queued entry, so the next edit queues nothing.
  QTest::keyClick(f.Edit(), Qt::Key_Escape);
  f.Open();
  QTest::keyClicks(f.Edit(), "c");
  EXPECT_EQ(view.queued, std::vector<std::string>{"Updated"});
  EXPECT_TRUE(view.changeLogged);

  // Clearing the flag is what makes the next change count as the first of another record.
  view.changeLogged = false;  // the next record
  QTest::keyClicks(f.Edit(), "d");
  EXPECT_EQ(view.queued, (std::vector<std::string>{"Updated", "Updated"}));
}

// In this style loading the text and restoring it on Esc are not changes to the record. Enter on
// unchanged text still commits it, yet queues no entry.
TEST(CellEditMultiLine, LoadingAndEscQueueNothing) {
  RecordViewDouble view;
  SetActiveRecordView(&view);
  EditForm f(Style::MultiLine);
  f.grid->SetText("^aTitle");
  f.Open();
  QTest::keyClick(f.Edit(), Qt::Key_Escape);
  f.Open();
  QTest::keyClick(f.Edit(), Qt::Key_Return);
  EXPECT_TRUE(view.queued.empty());
  EXPECT_EQ(f.grid->commits, std::vector<std::string>{"^aTitle"});
  ClearActiveRecordView(&view);
}

TEST_P(CellEdit, EnterCommitsOnReleaseAnEmptyTextToo) {
  EditForm f(GetParam());
  f.grid->SetText("old");
  f.Open();  // all selected
  QTest::keyClick(f.Edit(), Qt::Key_Backspace);
  ASSERT_EQ(f.editor->Text(), "");

  // Press and release are sent apart because the editor acts on the release. The press must be
  // swallowed all the same, or the multi-line style would insert a line break.
  QTest::keyPress(f.Edit(), Qt::Key_Return);
  EXPECT_TRUE(f.grid->commits.empty());  // the press does nothing
  EXPECT_TRUE(f.editor->isVisible());
  EXPECT_EQ(f.editor->Text(), "");  // and inserts no line break
  QTest::keyRelease(f.Edit(), Qt::Key_Return);
  EXPECT_EQ(f.grid->commits, std::vector<std::string>{""});
  EXPECT_EQ(f.grid->Text(), "");
  EXPECT_FALSE(f.editor->isVisible());
  // The commit has the active record view validate the row that was left, once.
  EXPECT_EQ(view.validations, 1);
  EXPECT_EQ(f.grid->killFocus, 0);  // leaving by Enter is no loss of focus for the grid
}

// Like Enter, Esc acts on the release, so the typed text is still there after the press.
TEST_P(CellEdit, EscRestoresTheCellTextOnRelease) {
  EditForm f(GetParam());
  f.grid->SetText("old");
  f.Open();
  QTest::keyClicks(f.Edit(), "new text");
  int changes = f.grid->editChanges;

  QTest::keyPress(f.Edit(), Qt::Key_Escape);
  EXPECT_EQ(f.editor->Text(), "new text");
  EXPECT_TRUE(f.editor->isVisible());
  QTest::keyRelease(f.Edit(), Qt::Key_Escape);
  EXPECT_EQ(f.editor->Text(), "old");
  // Putting the old text back is reported once, so that whatever the grid derives from the text
  // can follow.
  EXPECT_EQ(f.grid->editChanges, changes + 1);  // exactly one OnEditChanged
  EXPECT_FALSE(f.editor->isVisible());
  EXPECT_TRUE(f.grid->hasFocus());
  EXPECT_EQ(f.grid->Text(), "old");
  EXPECT_TRUE(f.grid->commits.empty());
  // The focus goes back to the grid as part of Esc, which must not be taken for the user leaving
  // the editor.
  EXPECT_EQ(f.grid->killFocus, 0);
}

TEST_P(CellEdit, LosingTheFocusLeavesTheTextInTheCell) {
  for (bool withView : {true, false}) {
    SCOPED_TRACE(withView ? "record view active" : "no record view");
    SetActiveRecordView(withView ? &view : nullptr);
    // Starts without scroll bars on each pass, so a vertical one afterwards can only come from the
    // closing editor.
    view.field.SetScrollBars(CMSFlexGrid::kScrollNone);
    EditForm f(GetParam());
    f.grid->SetText("old");
    f.Open();
    QTest::keyClicks(f.Edit(), "typed");
    // Moving the focus to another widget of the form stores the text by SetText, not through
    // CommitEdit.
    f.other->setFocus();
    EXPECT_EQ(f.grid->Text(), "typed");
    EXPECT_EQ(f.grid->killFocus, 1);
    EXPECT_FALSE(f.editor->isVisible());
    // The record view's field grid gets its vertical scroll bar back.
    EXPECT_EQ(view.field.ScrollBars(), withView ? CMSFlexGrid::kScrollVertical : CMSFlexGrid::kScrollNone);
  }
}

// The help line warning, the log entry and the validation go through the record view and are left
// out without one; removing the delimiter and committing are the editor's own work and still
// happen.
TEST_P(CellEdit, WithoutARecordViewNothingNeedsOne) {
  SetActiveRecordView(nullptr);  // e.g. the search window is active
  EditForm f(GetParam());
  OpenWith(f, "abc", 3);
  QTest::keyClick(f.Edit(), '^');
  EXPECT_EQ(f.editor->Text(), "abc");  // the delimiter still goes
  EXPECT_FALSE(f.editor->WarningShown());
  EXPECT_EQ(view.help.Text(), "Title proper");
  QTest::keyClick(f.Edit(), Qt::Key_Return);
  EXPECT_EQ(f.grid->commits, std::vector<std::string>{"abc"});
  EXPECT_TRUE(view.queued.empty());
  EXPECT_EQ(view.validations, 0);
}

TEST_P(CellEdit, EnterAndEscNeverReachTheDialog) {
  QDialog dialog;
  auto* layout = new QVBoxLayout(&dialog);
  auto* form = new EditFormWidget(GetParam());
  layout->addWidget(form);
  auto* ok = new QPushButton("OK", &dialog);
  // A default button is clicked by a Return that reaches the dialog, and an Esc that reaches it
  // would close it, so both leaks would show below.
  ok->setDefault(true);
  layout->addWidget(ok);
  int clicked = 0;
  QObject::connect(ok, &QPushButton::clicked, [&] { ++clicked; });
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  short key = 13;
  form->grid.BeginEdit(&key);
  QTest::keyClick(form->editor.EditWidget(), Qt::Key_Return);
  form->grid.BeginEdit(&key);
  QTest::keyClick(form->editor.EditWidget(), Qt::Key_Escape);
  EXPECT_EQ(clicked, 0);
  EXPECT_TRUE(dialog.isVisible());
  // Only Enter has committed; Esc adds nothing.
  EXPECT_EQ(form->grid.commits.size(), 1u);
}

// Qt's text editors normally claim keys such as Ctrl+Z for themselves before a window shortcut
// sees them. Here the window's action has to win.
TEST_P(CellEdit, MainWindowShortcutsComeFirst) {
  QMainWindow window;
  auto* form = new EditFormWidget(GetParam());
  window.setCentralWidget(form);
  auto* undo = new QAction("Undo", &window);
  undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  window.addAction(undo);
  int undos = 0;
  QObject::connect(undo, &QAction::triggered, [&] { ++undos; });
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  form->grid.SetText("");
  short key = 13;
  form->grid.BeginEdit(&key);
  QWidget* edit = form->editor.EditWidget();
  QTest::keyClicks(edit, "ab");
  QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(undos, 1);
  EXPECT_EQ(form->editor.Text(), "ab");  // the editor's own undo did not run
  // A key no shortcut claims still reaches the editor.
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  // Ctrl+A has selected "ab", so q replaces both letters; had that key been lost, the text would
  // be "abq".
  QTest::keyClicks(edit, "q");
  EXPECT_EQ(form->editor.Text(), "q");
}

// The click takes the focus from the editor and also moves the current cell. The text has to be
// stored before the row changes from 1 to 4, or it would end up in the clicked cell.
TEST_P(CellEdit, ClickingAnotherCellLeavesTheTextInTheEditedOne) {
  EditForm f(GetParam());
  f.grid->SetRow(1);
  f.grid->SetText("old");
  f.Open();
  QTest::keyClicks(f.Edit(), "typed");
  QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, f.grid->CellRect(4, 2).center());
  EXPECT_EQ(f.grid->TextMatrix(1, 2), "typed");
  EXPECT_EQ(f.grid->TextMatrix(4, 2), "");
  EXPECT_EQ(f.grid->Row(), 4);
  EXPECT_FALSE(f.editor->isVisible());
}
