// The code-list picker's dialog offscreen: what it shows, its searches and its choices.
#include "editor/codigos_dlg.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "catalog_fixture.h"
#include "ui/msflexgrid.h"

namespace {

const std::vector<std::string> kEntries = {"t - Tabular", "b - Abbreviation", "z - Zoo", "a - Alphabet"};

void SetPickerMessages() {
  fixture::SetMessages();
  Messages().SetText(194, "Only one code.");
  Messages().SetText(320, "Code");
  Messages().SetText(322, "Description");
}

TEST(CodigosDlg, OpensSortedByDescriptionWithTheFirstRowHighlighted) {
  SetPickerMessages();
  testkit::ScriptedPrompts prompts;
  CCodigosDlg dialog;
  dialog.SetCodes(kEntries, "Language", true);
  dialog.InitDialog();
  CMSFlexGrid& g = dialog.Grid();
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Language");
  ASSERT_EQ(g.Rows(), 5);
  EXPECT_EQ(g.TextMatrix(0, 0), "Code");
  EXPECT_EQ(g.TextMatrix(0, 1), "Description");
  EXPECT_EQ(g.TextMatrix(1, 0), "b");
  EXPECT_EQ(g.TextMatrix(1, 1), "Abbreviation");
  EXPECT_EQ(g.Row(), 1);
  EXPECT_EQ(dialog.RememberedRow(), 1);
  EXPECT_EQ(fixture::CellBack(g, 1, 1), 0xE9FFFFu);
  EXPECT_TRUE(dialog.Control<QRadioButton>(CCodigosDlg::kSortByDescription)->isChecked());

  dialog.Control<QRadioButton>(CCodigosDlg::kSortByCode)->click();
  EXPECT_EQ(g.TextMatrix(1, 0), "a");
  EXPECT_EQ(g.TextMatrix(4, 0), "z");

  // OK without a choice takes the highlighted row.
  dialog.Control<QPushButton>(platform::IDOK)->click();
  EXPECT_EQ(dialog.result(), platform::IDOK);
  std::vector<std::string> chosen{"kept"};
  dialog.GetSelected(chosen);
  EXPECT_EQ(chosen, (std::vector<std::string>{"kept", "a"}));
}

TEST(CodigosDlg, SingleChoiceRefusesASecondCodeAndADoubleClickClosesWithTheFirst) {
  SetPickerMessages();
  testkit::ScriptedPrompts prompts;
  CCodigosDlg dialog;
  dialog.SetCodes(kEntries, "Code", false);
  dialog.InitDialog();
  dialog.Grid().SetRow(2);
  dialog.Control<QPushButton>(CCodigosDlg::kAdd)->click();
  dialog.Grid().SetRow(3);
  prompts.ExpectMessage("Only one code.");
  dialog.Control<QPushButton>(CCodigosDlg::kAdd)->click();
  prompts.ExpectMessage("Only one code.");
  dialog.OnDblClickGrid();
  EXPECT_EQ(dialog.result(), platform::IDOK);
  EXPECT_EQ(dialog.Picker().Chosen(), (std::vector<std::string>{"a"}));
  EXPECT_EQ(dialog.Control<QListWidget>(CCodigosDlg::kChosenList)->count(), 1);
}

TEST(CodigosDlg, TheHeaderIsNeverTaken) {
  SetPickerMessages();
  testkit::ScriptedPrompts prompts;
  CCodigosDlg dialog;
  dialog.SetCodes(kEntries, "Code", true);
  dialog.InitDialog();
  dialog.Grid().SetRow(0);
  dialog.OnDblClickGrid();
  EXPECT_TRUE(dialog.Picker().Chosen().empty());

  CCodigosDlg empty;
  empty.SetCodes({}, "Nothing", true);
  empty.InitDialog();
  EXPECT_EQ(empty.Grid().Rows(), 1);
  empty.Control<QPushButton>(platform::IDOK)->click();
  std::vector<std::string> chosen;
  empty.GetSelected(chosen);
  EXPECT_TRUE(chosen.empty());
}

TEST(CodigosDlg, SearchesRemoveAndCancel) {
  SetPickerMessages();
  testkit::ScriptedPrompts prompts;
  CCodigosDlg dialog;
  dialog.SetCodes(kEntries, "Code", true);
  dialog.InitDialog();
  CMSFlexGrid& g = dialog.Grid();
  // The description search makes the row current and highlights it, the old one no more.
  dialog.Control<QLineEdit>(CCodigosDlg::kFindDescription)->setText("ta");
  EXPECT_EQ(g.Row(), 3);
  EXPECT_EQ(g.TopRow(), 3);
  EXPECT_EQ(fixture::CellBack(g, 3, 0), 0xE9FFFFu);
  EXPECT_EQ(fixture::CellBack(g, 1, 0), 0xFFFFFFu);
  // The code search only scrolls.
  dialog.Control<QLineEdit>(CCodigosDlg::kFindCode)->setText("z");
  EXPECT_EQ(g.TopRow(), 4);
  EXPECT_EQ(g.Row(), 3);

  dialog.OnAdd();
  g.SetRow(1);
  dialog.OnAdd();
  dialog.OnAdd();
  auto* list = dialog.Control<QListWidget>(CCodigosDlg::kChosenList);
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->item(0)->text().toStdString(), "b - Abbreviation");
  EXPECT_EQ(list->currentRow(), 0);
  dialog.Control<QPushButton>(CCodigosDlg::kRemove)->click();
  EXPECT_EQ(dialog.Picker().Chosen(), (std::vector<std::string>{"t"}));
  dialog.Control<QPushButton>(platform::IDCANCEL)->click();
  EXPECT_EQ(dialog.result(), platform::IDCANCEL);
  std::vector<std::string> chosen;
  dialog.GetSelected(chosen);
  EXPECT_TRUE(chosen.empty());
}

}  // namespace
