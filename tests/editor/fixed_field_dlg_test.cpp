// The fixed-length field editor offscreen on the demo catalogue: the 008 positions of its book
// records, their code lists from the linked code tables, the record and its modified flag.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "app/save_record_dlg.h"
#include "catalog_fixture.h"
#include "demo_links_fixture.h"
#include "editor/codigos_dlg.h"
#include "editor/fixed_field_dlg.h"
#include "editor/fixed_positions.h"
#include "editor/grid_rows.h"
#include "editor/position_grid.h"
#include "panel_fixture.h"
#include "ui/command_ids.h"

namespace {

using fixture::RowOf;
using namespace grid_rows;

// The positions of the demo's 008 for books, by row.
constexpr int kTypeOfDate = 1;      // 06, code list DATETYPE
constexpr int kDate1 = 2;           // 07-10, free text
constexpr int kDate2 = 3;           // 11-14, free text
constexpr int kIllustrations = 5;   // 18-21, code list BKILLUS, multi:add:
constexpr int kLastPosition = 18;   // 39
const std::string kBook008 = "210202s2004    sp            000 1 spa d";

// The demo catalogue opened on its first record (a book), with the texts the editor shows.
struct DemoEditor {
  explicit DemoEditor(bool linked = true) {
    if (!linked) DbProfile().linked.clear();
    MessageTable& m = Messages();
    m.SetText(1, "OK");
    m.SetText(2, "Cancel");
    m.SetText(50, "Fixed-length field");
    m.SetText(220, "The code table");
    m.SetText(221, "is not linked to this database.");
    m.SetText(308, "Material type");
    view = demo.cat.OpenActive();
  }
  CRecordSession& Session() { return view->Session(); }
  CMarcFieldGrid& Grid() { return view->Grid(); }

  // The editor on the record's 008 as the record view gives it, shown but not run modally.
  std::unique_ptr<CFixedFieldDlg> OpenDialog() {
    const PositionLayout layout = BuildPositionLayout(Session().Dictionary(), "008", Session().FixedCodes().CodeOf("008"));
    auto dialog = std::make_unique<CFixedFieldDlg>(Session(), view);
    dialog->SetData(Grid().TextMatrix(RowOf(Grid(), "008"), kColContent), "008", layout.total);
    dialog->SetPositions(layout.positions);
    dialog->InitDialog();
    dialog->show();
    return dialog;
  }

  fixture::DemoWithLinks demo;
  CQuorvelView* view = nullptr;
};

// Answers the code-list picker by choosing the rows whose descriptions start so, in turn.
std::function<int(platform::ModalDialog&)> ChooseDescriptions(std::vector<std::string> typed) {
  return [typed](platform::ModalDialog& d) {
    auto& picker = dynamic_cast<CCodigosDlg&>(d);
    picker.InitDialog();
    for (const std::string& t : typed) {
      picker.Control<QLineEdit>(CCodigosDlg::kFindDescription)->setText(QString::fromStdString(t));
      picker.OnAdd();
    }
    picker.Control<QPushButton>(platform::IDOK)->click();
    return picker.result();
  };
}

// Opens the editor on a free-text position as Enter does once its deferral has passed, and types.
QWidget* TypeInto(CFixedFieldDlg& dialog, int row, const char* text) {
  CPositionGrid& grid = dialog.PositionGrid();
  grid.SetRow(row);
  grid.SetCol(CPositionGrid::kColValue);
  grid.OnDeferredEdit();
  QWidget* edit = dialog.CellEdit().EditWidget();
  if (!dialog.CellEdit().isVisible()) return nullptr;
  QTest::keyClicks(edit, text);
  return edit;
}

void ClickGlyph(CFixedFieldDlg& dialog, int row) {
  dialog.PositionGrid().SetRow(row);
  dialog.PositionGrid().SetCol(CPositionGrid::kColGlyph);
  dialog.OnClickPositionGrid();
}

std::string CharacterRow(CFixedFieldDlg& dialog) {
  std::string characters;
  for (int i = 0; i < dialog.CharacterGrid().Cols(); ++i) characters += dialog.CharacterGrid().TextMatrix(0, i);
  return characters;
}

int UpdatedEntries(CRecordSession& session) {
  int n = 0;
  for (const ChangeLogEntry& e : session.PendingChangeLog().Entries()) n += e.action == "[Updated];";
  return n;
}

// The whole path of a cataloguer: Enter on the 008 row, a date typed, two codes and one code
// chosen, OK, the record saved and its 008 read back from the file.
TEST(FixedFieldEditor, EditTheBook008PositionByPositionAndSaveIt) {
  DemoEditor editor;
  ASSERT_NE(editor.view, nullptr);
  testkit::ScriptedPrompts prompts;
  CMarcFieldGrid& g = editor.Grid();
  const int row = RowOf(g, "008");
  ASSERT_GT(row, 0);
  ASSERT_EQ(g.TextMatrix(row, kColContent), kBook008);
  bool shown = false;
  prompts.ExpectDialog("CFixedFieldDlg", [&](platform::ModalDialog& d) {
    auto& dialog = dynamic_cast<CFixedFieldDlg&>(d);
    dialog.InitDialog();
    dialog.show();
    shown = true;
    EXPECT_EQ(dialog.windowTitle(), "Fixed-length field 008");
    EXPECT_EQ(dialog.Control<QLineEdit>(CFixedFieldDlg::kDescription)->text(), "Material type:  BK");
    EXPECT_EQ(dialog.PositionGrid().Rows(), kLastPosition + 1);
    EXPECT_EQ(dialog.PositionGrid().TextMatrix(kDate1, CPositionGrid::kColValue), "2004");
    EXPECT_EQ(dialog.PositionGrid().TextMatrix(kIllustrations, CPositionGrid::kColGlyph), "<");
    EXPECT_EQ(CharacterRow(dialog), kBook008);

    QWidget* edit = TypeInto(dialog, kDate1, "1999");
    EXPECT_NE(edit, nullptr);
    if (edit) QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(dialog.PositionGrid().Row(), kDate2) << "a commit moves to the next position";

    prompts.ExpectDialog("CCodigosDlg", ChooseDescriptions({"portr", "maps"}));
    ClickGlyph(dialog, kIllustrations);
    prompts.ExpectDialog("CCodigosDlg", ChooseDescriptions({"multiple"}));
    dialog.PositionGrid().SetRow(kTypeOfDate);
    dialog.PositionGrid().SetCol(CPositionGrid::kColValue);
    dialog.PositionGrid().OnDeferredEdit();
    EXPECT_EQ(CharacterRow(dialog), "210202m1999    sp bc         000 1 spa d");

    dialog.Control<QPushButton>(platform::IDOK)->click();
    return dialog.result();
  });
  g.SetRow(row);
  g.SetCol(kColContent);
  g.setFocus();
  QTest::keyClick(&g, Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return shown; }, 2000));
  EXPECT_TRUE(prompts.AllConsumed());

  const std::string edited = "210202m1999    sp bc         000 1 spa d";
  EXPECT_EQ(g.TextMatrix(row, kColContent), edited);
  EXPECT_EQ(fixture::Occurrences(editor.Session().Database(), 8), std::vector<std::string>{edited});
  EXPECT_TRUE(editor.Session().Modified());
  EXPECT_EQ(UpdatedEntries(editor.Session()), 1);

  editor.view->RunCommand(ui::cmd::kSaveRecord);
  EXPECT_FALSE(editor.Session().Modified());
  EXPECT_EQ(fixture::FieldOnDisk("C:\\cat\\demo\\demo", 1, 8), edited);
}

// Cancel, Esc and the close box keep the value and the record's modified flag as they were
// before the dialog opened, whether earlier edits had set it or not; Esc in a position and OK on
// an untouched field change nothing.
TEST(FixedFieldEditor, TheModifiedFlagChangesOnlyWithAPositionsValue) {
  enum class Close { CancelButton, EscapeKey, CloseBox, EscapeInPositionThenOk, UntouchedOk };
  for (const bool modifiedBefore : {false, true}) {
    for (const Close how : {Close::CancelButton, Close::EscapeKey, Close::CloseBox, Close::EscapeInPositionThenOk,
                            Close::UntouchedOk}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(how)) + (modifiedBefore ? " modified before" : " unmodified"));
      DemoEditor editor;
      ASSERT_NE(editor.view, nullptr);
      testkit::ScriptedPrompts prompts;
      if (modifiedBefore) editor.Session().ReplaceField(245, 1, "10^aAn earlier edit.");
      ASSERT_EQ(editor.Session().Modified(), modifiedBefore);
      const int row = RowOf(editor.Grid(), "008");
      editor.Grid().SetRow(row);
      std::unique_ptr<CFixedFieldDlg> dialog = editor.OpenDialog();
      QWidget* edit = TypeInto(*dialog, kDate2, "1777");
      ASSERT_NE(edit, nullptr);
      switch (how) {
        case Close::CancelButton: dialog->Control<QPushButton>(CFixedFieldDlg::kCancelButton)->click(); break;
        case Close::EscapeKey:
          QTest::keyClick(edit, Qt::Key_Return);
          QTest::keyClick(&dialog->PositionGrid(), Qt::Key_Escape);
          break;
        case Close::CloseBox: dialog->close(); break;
        case Close::EscapeInPositionThenOk:
          QTest::keyClick(edit, Qt::Key_Escape);
          EXPECT_FALSE(dialog->CellEdit().isVisible());
          EXPECT_EQ(dialog->PositionGrid().TextMatrix(kDate2, CPositionGrid::kColValue), "    ");
          dialog->Control<QPushButton>(platform::IDOK)->click();
          break;
        case Close::UntouchedOk:
          QTest::keyClick(edit, Qt::Key_Escape);
          dialog->PositionGrid().SetRow(0);
          dialog->Control<QPushButton>(platform::IDOK)->click();
          break;
      }
      const bool ok = how == Close::EscapeInPositionThenOk || how == Close::UntouchedOk;
      EXPECT_EQ(dialog->result(), ok ? platform::IDOK : platform::IDCANCEL);
      EXPECT_EQ(dialog->GetValue(), kBook008);
      dialog.reset();
      EXPECT_EQ(editor.Session().Modified(), modifiedBefore);
      EXPECT_EQ(fixture::Occurrences(editor.Session().Database(), 8), std::vector<std::string>{kBook008});
      // OK queues the "Updated" entry even when nothing changed; the first edit of the
      // position already queued it.
      EXPECT_EQ(UpdatedEntries(editor.Session()), 1);
    }
  }
}

TEST(FixedFieldEditor, OkWithoutAnEditQueuesTheUpdatedEntryOnce) {
  DemoEditor editor;
  ASSERT_NE(editor.view, nullptr);
  testkit::ScriptedPrompts prompts;
  ASSERT_FALSE(editor.Session().ChangeLogged());
  for (int run = 0; run < 2; ++run) {
    std::unique_ptr<CFixedFieldDlg> dialog = editor.OpenDialog();
    dialog->Control<QPushButton>(platform::IDOK)->click();
    EXPECT_EQ(dialog->GetValue(), kBook008);
  }
  EXPECT_TRUE(editor.Session().ChangeLogged());
  EXPECT_EQ(UpdatedEntries(editor.Session()), 1);
  EXPECT_FALSE(editor.Session().Modified());
}

// A cancelled editor leaves the record as it was: with earlier edits the save prompt still
// comes, without them none.
TEST(FixedFieldEditor, CancelKeepsTheSavePromptOfEarlierEdits) {
  for (const bool earlierEdit : {true, false}) {
    DemoEditor editor;
    ASSERT_NE(editor.view, nullptr);
    testkit::ScriptedPrompts prompts;
    if (earlierEdit) editor.Session().ReplaceField(245, 1, "10^aAn earlier edit.");
    prompts.ExpectDialog("CFixedFieldDlg", [](platform::ModalDialog& d) {
      auto& dialog = dynamic_cast<CFixedFieldDlg&>(d);
      dialog.InitDialog();
      dialog.show();
      QWidget* edit = TypeInto(dialog, kDate1, "1888");
      EXPECT_NE(edit, nullptr);
      if (edit) QTest::keyClick(edit, Qt::Key_Return);
      dialog.Control<QPushButton>(CFixedFieldDlg::kCancelButton)->click();
      return dialog.result();
    });
    editor.Grid().SetRow(RowOf(editor.Grid(), "008"));
    editor.view->EditFixedPositionField();
    EXPECT_EQ(editor.Grid().TextMatrix(RowOf(editor.Grid(), "008"), kColContent), kBook008);
    if (earlierEdit) prompts.ExpectDialog("CSaveRecordDlg", fixture::AnswerSavePrompt(CSaveRecordDlg::kNo));
    editor.view->RunCommand(ui::cmd::kNextRecord);
    EXPECT_EQ(editor.Session().CurrentMfn(), 2);
    EXPECT_TRUE(prompts.AllConsumed());
  }
}

TEST(FixedFieldEditor, TypingStopsAtThePositionLengthAndACommitPads) {
  DemoEditor editor;
  ASSERT_NE(editor.view, nullptr);
  testkit::ScriptedPrompts prompts;
  std::unique_ptr<CFixedFieldDlg> dialog = editor.OpenDialog();
  QWidget* edit = TypeInto(*dialog, kDate1, "123456");
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(dialog->CellEdit().Text(), "1234");
  EXPECT_EQ(CharacterRow(*dialog).substr(7, 4), "1234") << "the character grid follows the typing";
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(dialog->PositionGrid().TextMatrix(kDate1, CPositionGrid::kColValue), "1234");

  edit = TypeInto(*dialog, kDate1, "7");
  ASSERT_NE(edit, nullptr);
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(dialog->PositionGrid().TextMatrix(kDate1, CPositionGrid::kColValue), "7   ");
  dialog->Control<QPushButton>(platform::IDOK)->click();
  EXPECT_EQ(dialog->GetValue(), "210202s7       sp            000 1 spa d");
}

TEST(FixedFieldEditor, TabAndUpWrapAroundThePositions) {
  DemoEditor editor;
  ASSERT_NE(editor.view, nullptr);
  testkit::ScriptedPrompts prompts;
  std::unique_ptr<CFixedFieldDlg> dialog = editor.OpenDialog();
  CPositionGrid& grid = dialog->PositionGrid();
  grid.setFocus();
  QTest::keyClick(&grid, Qt::Key_Up);
  EXPECT_EQ(grid.Row(), kLastPosition);
  EXPECT_TRUE(grid.RowIsVisible(kLastPosition));
  EXPECT_EQ(dialog->SelectedRow(), kLastPosition);
  QTest::keyClick(&grid, Qt::Key_Tab);
  EXPECT_EQ(grid.Row(), 0);
  EXPECT_EQ(grid.TopRow(), 0);
  QTest::keyClick(&grid, Qt::Key_Down);
  EXPECT_EQ(grid.Row(), 1);
  // The selected position's characters are marked in red; the others are not.
  CMSFlexGrid& characters = dialog->CharacterGrid();
  EXPECT_EQ(fixture::CellBack(characters, 0, 6), 0xEBFFEBu);
  EXPECT_EQ(fixture::CellBack(characters, 0, 7), 0xFFFFFFu);
  EXPECT_EQ(fixture::CellBack(grid, 1, CPositionGrid::kColValue), 0xE9FFFFu);
  EXPECT_EQ(fixture::CellBack(grid, 0, CPositionGrid::kColValue), 0xFFFFFFu);
}

TEST(FixedFieldEditor, EnterAfterItsDeferralOrATypedCharacterOpensTheEditor) {
  DemoEditor editor;
  ASSERT_NE(editor.view, nullptr);
  testkit::ScriptedPrompts prompts;
  std::unique_ptr<CFixedFieldDlg> dialog = editor.OpenDialog();
  CPositionGrid& grid = dialog->PositionGrid();
  grid.SetRow(kDate1);
  grid.SetCol(CPositionGrid::kColValue);
  grid.setFocus();
  QTest::keyClick(&grid, Qt::Key_Return);
  EXPECT_FALSE(dialog->CellEdit().isVisible());
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->CellEdit().isVisible(); }, 2000));
  EXPECT_EQ(dialog->CellEdit().Text(), "2004");
  EXPECT_TRUE(dialog->isVisible()) << "Enter never closes the dialog";
  QTest::keyClick(dialog->CellEdit().EditWidget(), Qt::Key_Escape);
  EXPECT_FALSE(dialog->CellEdit().isVisible());

  // A character typed on a value opens the editor at its end; a full position takes no more.
  grid.setFocus();
  QTest::keyClick(&grid, Qt::Key_X);
  ASSERT_TRUE(dialog->CellEdit().isVisible());
  EXPECT_EQ(dialog->CellEdit().Text(), "2004");
  EXPECT_EQ(dialog->CellEdit().CursorPosition(), 4);
}

TEST(FixedFieldEditor, TheGlyphOpensTheCodeListAndCancelKeepsTheCode) {
  DemoEditor editor;
  ASSERT_NE(editor.view, nullptr);
  testkit::ScriptedPrompts prompts;
  std::unique_ptr<CFixedFieldDlg> dialog = editor.OpenDialog();
  bool offered = false;
  prompts.ExpectDialog("CCodigosDlg", [&](platform::ModalDialog& d) {
    auto& picker = dynamic_cast<CCodigosDlg&>(d);
    picker.InitDialog();
    offered = true;
    EXPECT_EQ(picker.windowTitle(), "Fixed-length field 008 06 Type of date/Publication status");
    EXPECT_FALSE(picker.Picker().Multiple());
    EXPECT_GT(picker.Picker().Rows().size(), 10u);
    picker.Control<QPushButton>(platform::IDCANCEL)->click();
    return picker.result();
  });
  ClickGlyph(*dialog, kTypeOfDate);
  EXPECT_TRUE(offered);
  EXPECT_EQ(dialog->PositionGrid().Col(), CPositionGrid::kColValue);
  EXPECT_EQ(dialog->PositionGrid().TextMatrix(kTypeOfDate, CPositionGrid::kColValue), "s");
  // The glyph of a free-text position opens nothing.
  ClickGlyph(*dialog, kDate1);
  EXPECT_TRUE(prompts.AllConsumed());
}

TEST(FixedFieldEditor, ACodeTableNotLinkedIsNamedAndThePositionKeepsItsValue) {
  DemoEditor editor(false);
  ASSERT_NE(editor.view, nullptr);
  testkit::ScriptedPrompts prompts;
  std::unique_ptr<CFixedFieldDlg> dialog = editor.OpenDialog();
  prompts.ExpectMessage("The code table CODES\nis not linked to this database.");
  ClickGlyph(*dialog, kTypeOfDate);
  EXPECT_TRUE(prompts.AllConsumed());
  EXPECT_EQ(dialog->PositionGrid().TextMatrix(kTypeOfDate, CPositionGrid::kColValue), "s");
}

// A tag whose worksheet type code matches no definition opens no editor and keeps its value.
TEST(FixedFieldEditor, NoDefinitionForTheTypeCodeOpensNothing) {
  DemoEditor editor;
  ASSERT_NE(editor.view, nullptr);
  testkit::ScriptedPrompts prompts;
  editor.Session().FixedCodes().Set("008", "ZZ");
  const int row = RowOf(editor.Grid(), "008");
  editor.Grid().SetRow(row);
  editor.view->EditFixedPositionField();
  EXPECT_EQ(editor.Grid().TextMatrix(row, kColContent), kBook008);
  EXPECT_EQ(fixture::Occurrences(editor.Session().Database(), 8), std::vector<std::string>{kBook008});
  EXPECT_FALSE(editor.Session().Modified());
}

}  // namespace
