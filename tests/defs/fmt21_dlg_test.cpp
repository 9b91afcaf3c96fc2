// The worksheet editor's dialog offscreen: its controls and what they show, the line and tabs
// dialogs run from it, the prompts of a change of worksheet, the buttons left after the last
// deletion; and, on the demo catalogue from the record view, a new worksheet made, saved and
// used to show a record.
#include "defs/fmt21_dlg.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/save_record_dlg.h"
#include "defs/fmt21_install.h"
#include "editor/record_form.h"
#include "editor/sorted_combo.h"
#include "editor/tab_ctrl.h"
#include "fmt_fixture.h"
#include "testkit.h"
#include "ui/msflexgrid.h"

using fmt_fixture::Sheets;

namespace {

struct Dialog {
  explicit Dialog(Sheets& s) {
    dlg.SetWorksheetDbPath(fmt_fixture::kFmtPath);
    dlg.SetFdtDbPath(fmt_fixture::kFdtPath);
    dlg.SetHelpFilePath(fmt_fixture::kHelpPath);
    dlg.SetDictionary(&s.dictionary);
    dlg.SetDatabaseName("BIBLIO");
    dlg.InitDialog();
  }
  QComboBox* Combo() { return dlg.Control<QComboBox>(CFmt21Dlg::kWorksheets); }
  QListWidget* List(int id) { return dlg.Control<QListWidget>(id); }
  void Click(int id) { dlg.Control<QPushButton>(id)->click(); }
  bool Enabled(int id) { return dlg.Control(id)->isEnabled(); }
  // Selects the items of a list with these texts.
  void Select(int id, const std::vector<std::string>& items) {
    QListWidget* list = List(id);
    list->clearSelection();
    for (const std::string& text : items) {
      const auto found = list->findItems(QString::fromLatin1(text.c_str()), Qt::MatchExactly);
      ASSERT_EQ(found.size(), 1) << text;
      found[0]->setSelected(true);
      list->setCurrentItem(found[0], QItemSelectionModel::Select);
    }
  }
  std::vector<std::string> Items(int id) {
    std::vector<std::string> out;
    for (int r = 0; r < List(id)->count(); ++r) out.push_back(List(id)->item(r)->text().toStdString());
    return out;
  }
  std::string Text(int id) { return dlg.Control<QPlainTextEdit>(id)->toPlainText().toStdString(); }

  CFmt21Dlg dlg;
};

}  // namespace

TEST(WorksheetDialog, ShowsTheFirstWorksheetWithItsCaptions) {
  Sheets s;
  testkit::ScriptedPrompts prompts;
  Dialog d(s);
  EXPECT_EQ(d.dlg.windowTitle().toStdString(), "E54 - BIBLIO");
  EXPECT_EQ(d.dlg.Control<QPushButton>(CFmt21Dlg::kAddAll)->text().toStdString(), ">>");
  EXPECT_EQ(d.dlg.Control<QPushButton>(CFmt21Dlg::kTabs)->text().toStdString(), "E144");
  EXPECT_EQ(d.dlg.Control<QPushButton>(CFmt21Dlg::kEditLine)->text().toStdString(), "E134");
  EXPECT_EQ(d.Combo()->count(), 3);
  EXPECT_EQ(d.Combo()->currentText().toStdString(), "BOOKS");
  EXPECT_EQ(d.Items(CFmt21Dlg::kOtherList), std::vector<std::string>{" 008MU  Fixed-length data (music)"});
  EXPECT_EQ(d.List(CFmt21Dlg::kSheetList)->count(), 9);
  EXPECT_EQ(d.List(CFmt21Dlg::kSheetList)->currentRow(), 0);
  EXPECT_EQ(d.Text(CFmt21Dlg::kConditionEdit), "v1006='a'");
  EXPECT_EQ(d.Text(CFmt21Dlg::kStartProcEdit), "'a990|^aeng|'");
  for (int id : {1, 2, 3, 4, 5, 6, 7, 8, 1101, 1102, 1103, 1104}) EXPECT_TRUE(d.Enabled(id)) << id;
  EXPECT_FALSE(d.dlg.Editor().Modified());
}

TEST(WorksheetDialog, LineDialogEditsTheFocusedLineAndCancelChangesNothing) {
  Sheets s;
  testkit::ScriptedPrompts prompts;
  Dialog d(s);
  d.Select(CFmt21Dlg::kSheetList, {" 245  Title statement"});
  std::string shownKey;
  prompts.ExpectDialog("CFmtLineDlg", [&](platform::ModalDialog& dialog) {
    auto& line = static_cast<CFmtLineDlg&>(dialog);
    line.InitDialog();
    shownKey = line.Control<QLineEdit>(CFmtLineDlg::kKeyEdit)->text().toStdString();
    line.Control<QLineEdit>(CFmtLineDlg::kLabelEdit)->setText("Typed, then cancelled");
    line.Control<QPushButton>(platform::IDCANCEL)->click();
    return line.result();
  });
  d.Click(CFmt21Dlg::kEditLine);
  EXPECT_EQ(shownKey, " 245  Title statement");
  EXPECT_FALSE(d.dlg.Editor().Modified());

  prompts.ExpectDialog("CFmtLineDlg", [&](platform::ModalDialog& dialog) {
    auto& line = static_cast<CFmtLineDlg&>(dialog);
    line.InitDialog();
    EXPECT_EQ(line.Label(), "Title");
    line.Control<QLineEdit>(CFmtLineDlg::kDefaultEdit)->setText("10^aUntitled");
    line.Control<QPushButton>(platform::IDOK)->click();
    return line.result();
  });
  d.Click(CFmt21Dlg::kEditLine);
  EXPECT_TRUE(d.dlg.Editor().Modified());
  d.Click(CFmt21Dlg::kSave);
  EXPECT_TRUE(prompts.AllConsumed());
  const auto lines = Sheets::OnDisk(1, fmt21::kLine);
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "^1245^2Title^31^410@aUntitled^5$a title, $b remainder, $c responsibility."),
            lines.end());
}

TEST(WorksheetDialog, CancelAtTheSavePromptKeepsTheWorksheetBeingEdited) {
  Sheets s;
  testkit::ScriptedPrompts prompts;
  Dialog d(s);
  d.Select(CFmt21Dlg::kOtherList, {" 008MU  Fixed-length data (music)"});
  d.Click(CFmt21Dlg::kAdd);
  prompts.ExpectDialog("CSaveRecordDlg", fixture::AnswerSavePrompt(CSaveRecordDlg::kCancel));
  d.Combo()->setCurrentIndex(2);
  EXPECT_TRUE(prompts.AllConsumed());
  EXPECT_EQ(d.Combo()->currentText().toStdString(), "BOOKS");
  EXPECT_EQ(d.List(CFmt21Dlg::kSheetList)->count(), 10);
  EXPECT_TRUE(d.dlg.Editor().Modified());
}

TEST(WorksheetDialog, ARefusedConditionIsTakenOutAndTypingItAgainModifies) {
  Sheets s;
  testkit::ScriptedPrompts prompts;
  Dialog d(s);
  auto* condition = d.dlg.Control<QPlainTextEdit>(CFmt21Dlg::kConditionEdit);
  condition->setPlainText("v1006='a' and");
  prompts.ExpectMessage(Fmt21Editor::kConditionRefused);
  d.Click(CFmt21Dlg::kSave);
  EXPECT_TRUE(prompts.AllConsumed());
  EXPECT_EQ(d.Text(CFmt21Dlg::kConditionEdit), "");
  EXPECT_EQ(Sheets::OnDisk(1, fmt21::kCondition), std::vector<std::string>{"v1006='a'"});
  condition->setPlainText("v1006='a' or v1006='t'");
  EXPECT_TRUE(d.dlg.Editor().Modified());
  d.Click(CFmt21Dlg::kSave);
  EXPECT_EQ(Sheets::OnDisk(1, fmt21::kCondition), std::vector<std::string>{"v1006='a' or v1006='t'"});
  EXPECT_FALSE(d.dlg.Editor().Modified());
}

TEST(WorksheetDialog, AfterTheLastDeletionOnlyNewHelpOkAndCancelAreLeft) {
  Sheets s;
  testkit::ScriptedPrompts prompts;
  Dialog d(s);
  for (int i = 0; i < 3; ++i) {
    prompts.ExpectMessage("E120", platform::IDYES);
    d.Click(CFmt21Dlg::kDelete);
  }
  EXPECT_TRUE(prompts.AllConsumed());
  EXPECT_EQ(d.Combo()->count(), 0);
  EXPECT_EQ(d.List(CFmt21Dlg::kOtherList)->count(), 0);
  EXPECT_EQ(d.List(CFmt21Dlg::kSheetList)->count(), 0);
  for (int id : {1, 2, 4, 7}) EXPECT_TRUE(d.Enabled(id)) << id;
  for (int id : {3, 5, 6, 8, 1101, 1102, 1103, 1104}) EXPECT_FALSE(d.Enabled(id)) << id;
  // A new worksheet cancelled at its name leaves nothing to delete.
  prompts.ExpectDialog("CFmtNewSheetDlg", [](platform::ModalDialog&) { return platform::IDCANCEL; });
  d.Click(CFmt21Dlg::kNew);
  EXPECT_FALSE(d.Enabled(CFmt21Dlg::kDelete));
  s.cat.tmp.Write("c/help/fmt21.htm", "<html></html>");
  prompts.ExpectOpenDocument("fmt21.htm");
  d.Click(CFmt21Dlg::kHelp);
  // Cancel ends the run with OK.
  d.Click(platform::IDCANCEL);
  EXPECT_EQ(d.dlg.result(), platform::IDOK);
  EXPECT_TRUE(prompts.AllConsumed());
}

// On the demo catalogue, from the record view: a worksheet of five fields and two tabs is made
// and saved, and a record is then shown in it.
TEST(WorksheetDialog, NewWorksheetOfFiveFieldsAndTwoTabsShowsARecordInTheRecordView) {
  fixture::Catalog cat(fixture::DemoSources{});
  fmt_fixture::SetMessages();
  testkit::ScriptedPrompts prompts;
  InstallWorksheetEditor();
  CQuorvelView* view = cat.Open();
  ASSERT_NE(view, nullptr);
  const std::vector<std::string> five = {" 020  International Standard Book Number", " 100  Main entry - Personal name",
                                         " 245  Title statement", " 500  General note",
                                         " 650  Subject added entry - Topical term"};
  std::vector<std::string> sheetItems;
  prompts.ExpectDialog("CFmt21Dlg", [&](platform::ModalDialog& dialog) {
    auto& editor = static_cast<CFmt21Dlg&>(dialog);
    editor.InitDialog();
    EXPECT_EQ(editor.windowTitle().toStdString(), "E54 - DEMO");
    prompts.ExpectDialog("CFmtNewSheetDlg", [](platform::ModalDialog& named) {
      auto& name = static_cast<CFmtNewSheetDlg&>(named);
      name.InitDialog();
      name.Control<QLineEdit>(CFmtNewSheetDlg::kNameEdit)->setText("SHORT");
      name.Control<QPushButton>(platform::IDOK)->click();
      return name.result();
    });
    editor.Control<QPushButton>(CFmt21Dlg::kNew)->click();
    EXPECT_EQ(editor.Control<QComboBox>(CFmt21Dlg::kWorksheets)->currentText().toStdString(), "SHORT");
    QListWidget* others = editor.Control<QListWidget>(CFmt21Dlg::kOtherList);
    // The first field is selected after a new worksheet starts.
    EXPECT_EQ(others->selectedItems().size(), 1);
    others->clearSelection();
    for (const std::string& item : five) {
      const auto found = others->findItems(QString::fromLatin1(item.c_str()), Qt::MatchExactly);
      EXPECT_EQ(found.size(), 1) << item;
      for (QListWidgetItem* i : found) i->setSelected(true);
    }
    editor.Control<QPushButton>(CFmt21Dlg::kAdd)->click();
    prompts.ExpectDialog("CFmtTabsDlg", [](platform::ModalDialog& tabbed) {
      auto& tabs = static_cast<CFmtTabsDlg&>(tabbed);
      tabs.InitDialog();
      tabs.Control<QLineEdit>(CFmtTabsDlg::kFirstCaption)->setText("Description");
      tabs.Control<QLineEdit>(CFmtTabsDlg::kFirstRanges)->setText("001-399");
      tabs.Control<QLineEdit>(CFmtTabsDlg::kFirstCaption + 1)->setText("Notes and subjects");
      tabs.Control<QLineEdit>(CFmtTabsDlg::kFirstRanges + 1)->setText("400-899");
      tabs.Control<QPushButton>(platform::IDOK)->click();
      return tabs.result();
    });
    editor.Control<QPushButton>(CFmt21Dlg::kTabs)->click();
    editor.Control<QPushButton>(CFmt21Dlg::kSave)->click();
    EXPECT_EQ(editor.Control<QComboBox>(CFmt21Dlg::kWorksheets)->currentText().toStdString(), "SHORT");
    QListWidget* sheet = editor.Control<QListWidget>(CFmt21Dlg::kSheetList);
    for (int r = 0; r < sheet->count(); ++r) sheetItems.push_back(sheet->item(r)->text().toStdString());
    editor.Control<QPushButton>(platform::IDOK)->click();
    return editor.result();
  });
  view->OnEditFmt21();
  EXPECT_TRUE(prompts.AllConsumed());
  EXPECT_EQ(sheetItems, five);

  fixture::ChooseWorksheet(*view, "SHORT");
  EXPECT_EQ(view->Form().WorksheetList()->WindowText(), "SHORT");
  CTabCtrl* tabs = view->Form().Tabs();
  ASSERT_EQ(tabs->ItemCount(), 2);
  EXPECT_EQ(tabs->ItemText(0), "Description");
  EXPECT_EQ(tabs->ItemText(1), "Notes and subjects");
  auto tagsShown = [&] {
    std::vector<std::string> tags;
    for (const std::string& line : fixture::GridLines(view->Grid())) tags.push_back(line.substr(0, line.find('|')));
    return tags;
  };
  EXPECT_EQ(tagsShown(), (std::vector<std::string>{"020", "100", "245"}));
  fixture::ChooseTab(*view, 1);
  EXPECT_EQ(tagsShown(), (std::vector<std::string>{"500", "650"}));
}
