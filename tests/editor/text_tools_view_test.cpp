// The record view's text tools and its record copy commands offscreen: a subfield moved up
// cyclically, title case on the cell editor's selection, a field edited in its dialog, a demo
// record copied to a new record and saved, and a record carried through the record clipboard to
// a second catalogue under another leader base.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <filesystem>

#include "catalog_fixture.h"
#include "editor/copy_context_dlg.h"
#include "editor/field_text_dlg.h"
#include "editor/grid_cell_edit.h"
#include "editor/record_clipboard.h"
#include "editor/record_form.h"
#include "editor/record_view_dlg.h"
#include "app/app_state.h"
#include "editor/mfn_edit.h"
#include <QLineEdit>
#include <QAbstractButton>

using fixture::Catalog;
using fixture::FieldOnDisk;
using fixture::Occurrences;
using Strings = std::vector<std::string>;

namespace {

int RowOfTag(CMSFlexGrid& grid, const std::string& tag, int occurrence = 1) {
  for (int r = 1; r < grid.Rows(); ++r)
    if (grid.TextMatrix(r, grid_rows::kColTag) == tag && --occurrence == 0) return r;
  return 0;
}

// The target dialog answered with a new record (mfn 0) or an MFN.
std::function<int(platform::ModalDialog&)> ChooseTarget(int mfn) {
  return [mfn](platform::ModalDialog& dialog) {
    auto& d = static_cast<CCopyContextDlg&>(dialog);
    d.InitDialog();
    if (mfn > 0) {
      static_cast<QAbstractButton*>(d.Control(CCopyContextDlg::kReplace))->click();
      static_cast<QLineEdit*>(d.Control(CCopyContextDlg::kMfn))->setText(QString::number(mfn));
    }
    static_cast<QPushButton*>(d.Control(CCopyContextDlg::kOk))->click();
    return platform::IDOK;
  };
}

}  // namespace

TEST(TextToolsView, MoveSubfieldUpCyclesAndTitleCase) {
  Catalog cat;
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.OpenActive();
  ASSERT_NE(view, nullptr);
  fixture::ChooseTab(*view, 1);
  CMarcFieldGrid& g = view->Grid();
  const int f = RowOfTag(g, "245");
  ASSERT_GT(f, 0);
  fixture::ClickCell(*view, f, grid_rows::kColGlyph);  // expands $a $b $c
  ASSERT_TRUE(grid_rows::IsSubfieldRow(g, f + 3));

  // Up on the first subfield row exchanges it with the last.
  g.SetRow(f + 1);
  view->OnMoveSubfieldUp();
  EXPECT_EQ(g.Row(), f + 3);
  EXPECT_EQ(Occurrences(view->Session().Database(), 245), Strings{"10^cHerman Melville.^bor the whale /^aMoby Dick :"});
  EXPECT_EQ(g.TextMatrix(f + 1, grid_rows::kColContent), "Herman Melville.");
  EXPECT_EQ(g.TextMatrix(f + 3, grid_rows::kColContent), "Moby Dick :");
  EXPECT_TRUE(view->Session().Modified());
  // Down on the last exchanges it back with the first.
  view->OnMoveSubfieldDown();
  EXPECT_EQ(g.Row(), f + 1);
  EXPECT_EQ(Occurrences(view->Session().Database(), 245), Strings{"10^aMoby Dick :^bor the whale /^cHerman Melville."});

  // Title case on a selection inside the editor's text; nothing reaches the record before Enter.
  ASSERT_NE(fixture::EditByEnter(g, f + 2), nullptr);
  CGridCellEdit* editor = view->Form().CellEditor();
  ASSERT_EQ(editor->Text(), "or the whale /");
  editor->Select(3, 14);
  view->OnTitleCase();
  EXPECT_EQ(editor->Text(), "or The Whale /");
  EXPECT_EQ(editor->Selection(), (std::pair<int, int>{3, 14}));
  EXPECT_EQ(Occurrences(view->Session().Database(), 245), Strings{"10^aMoby Dick :^bor the whale /^cHerman Melville."});
}

// The second 650 edited in the field text dialog: a pasted line break becomes a blank and the
// second occurrence is rewritten; Cancel changes nothing.
TEST(TextToolsView, FieldTextDialogRewritesItsOccurrence) {
  Catalog cat;
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.OpenActive();
  ASSERT_NE(view, nullptr);
  fixture::ChooseTab(*view, 2);
  CMarcFieldGrid& g = view->Grid();
  const int r = RowOfTag(g, "650", 2);
  ASSERT_GT(r, 0);
  fixture::ClickCell(*view, r, grid_rows::kColContent);
  prompts.ExpectDialog("CFieldTextDlg", [](platform::ModalDialog& dialog) {
    auto& d = static_cast<CFieldTextDlg&>(dialog);
    d.InitDialog();
    EXPECT_EQ(d.windowTitle().toStdString(), "650 " + d.windowTitle().toStdString().substr(4));
    d.Control<QPlainTextEdit>(CFieldTextDlg::kEdit)->setPlainText(QStringLiteral("#0^aSea\nstories\r\nand tales."));
    EXPECT_EQ(d.GetText(), "#0^aSea stories and tales.");
    return platform::IDOK;
  });
  view->OnEditFieldInDialog();
  EXPECT_EQ(Occurrences(view->Session().Database(), 650), (Strings{"#0^aWhales^vFiction.", "#0^aSea stories and tales."}));
  EXPECT_EQ(g.TextMatrix(r, grid_rows::kColContent), "#0^aSea stories and tales.");
  prompts.ExpectDialog("CFieldTextDlg", [](platform::ModalDialog&) { return platform::IDCANCEL; });
  view->OnEditFieldInDialog();
  EXPECT_EQ(Occurrences(view->Session().Database(), 650)[1], "#0^aSea stories and tales.");
  EXPECT_TRUE(prompts.AllConsumed());
}

// A demo record copied into a new record and saved: it is written under the next MFN, the record
// it came from unchanged.
TEST(RecordCopyView, DemoRecordToANewRecord) {
  Catalog cat{fixture::DemoSources{}};
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.OpenActive();
  ASSERT_NE(view, nullptr);
  const char* demo = "C:\\cat\\demo\\demo";
  const int last = view->Session().RecordCount();
  prompts.ExpectDialog("CCopyContextDlg", ChooseTarget(0));
  view->OnCopyRecord();
  EXPECT_EQ(view->Form().MfnBox()->text().toStdString(), "???");
  view->OnSaveRecord();
  EXPECT_TRUE(prompts.AllConsumed());
  EXPECT_EQ(view->Session().CurrentMfn(), last + 1);
  EXPECT_EQ(FieldOnDisk(demo, last + 1, 245), FieldOnDisk(demo, 1, 245));
  EXPECT_FALSE(FieldOnDisk(demo, 1, 245).empty());
}

// A record copied to the clipboard in BIBLIO (leader base 1000) and pasted into a new record of a
// second catalogue whose leader fields live under base 900, then shown by the clipboard viewer.
TEST(RecordCopyView, ThroughTheClipboardToASecondCatalogue) {
  Catalog cat;
  testkit::ScriptedPrompts prompts;
  CTyxoDatabase clipDb;
  clipDb.Create("C:\\temp\\temp", false);
  clipDb.Open("C:\\temp\\temp");
  int clipBase = 0;
  RecordClipboard::Use(&clipDb, &clipBase);
  Flags().clipboardFilled = false;

  const std::string from = cat.tmp.Path() + "/c/cat/biblio", to = cat.tmp.Path() + "/c/cat/second";
  std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
  for (const char* ext : {".mst", ".xrf", ".ix"})
    if (std::filesystem::exists(to + "/biblio" + ext)) std::filesystem::rename(to + "/biblio" + ext, to + "/second" + ext);

  CQuorvelView* first = cat.Open();
  ASSERT_NE(first, nullptr);
  first->OnCopyRecordToClipboard();
  EXPECT_TRUE(RecordClipboard::Filled());
  EXPECT_EQ(clipBase, 1000);

  fixture::SetProfile("SECOND");
  DbProfile().folder = "C:\\cat\\second\\";
  DbProfile().LDR = 900;
  auto* second = qobject_cast<CQuorvelView*>(cat.Template().OpenDocumentFile("C:\\data\\second.par")->View());
  ASSERT_NE(second, nullptr);
  ASSERT_TRUE(second->Session().IsOpen());
  prompts.ExpectDialog("CCopyContextDlg", ChooseTarget(0));
  second->OnPasteRecordFromClipboard();
  CTyxoDatabase& db = second->Session().Database();
  EXPECT_TRUE(second->Session().NewRecord());
  EXPECT_EQ(Occurrences(db, 245), Strings{"10^aMoby Dick :^bor the whale /^cHerman Melville."});
  EXPECT_EQ(Occurrences(db, 906), Strings{"a"});
  // The clipboard's 1006 went; the blank one is this catalogue's own default of the field.
  EXPECT_EQ(Occurrences(db, 1006), Strings{" "});
  second->OnSaveRecord();
  EXPECT_EQ(FieldOnDisk("C:\\cat\\second\\second", 5, 906), "a");

  prompts.ExpectDialog("CRecordViewDlg", [](platform::ModalDialog& dialog) {
    auto& viewer = static_cast<CRecordViewDlg&>(dialog);
    viewer.InitDialog();
    EXPECT_NE(viewer.ShownText().find("Moby Dick"), std::string::npos);
    return platform::IDOK;
  });
  second->OnViewClipboardRecord();
  EXPECT_TRUE(prompts.AllConsumed());
  RecordClipboard::Use(nullptr, nullptr);
  Flags().clipboardFilled = false;
  clipDb.Close();
}
