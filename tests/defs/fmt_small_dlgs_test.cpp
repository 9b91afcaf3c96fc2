// The worksheet editor's small dialogs, offscreen: the line dialog's "@" escapes and its
// refusal of "^", the tabs dialog's range and "^" checks, the new-worksheet dialog's names.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "defs/fmt_line_dlg.h"
#include "defs/fmt_new_sheet_dlg.h"
#include "defs/fmt_tabs_dlg.h"
#include "fmt_fixture.h"
#include "testkit.h"

namespace {

// setText replaces the whole content, so a second call on the same edit does not append. The bytes
// are taken as Latin-1, one character each, which lets a test type accented letters as hex
// escapes.
void Type(ui::CDialogBase& dialog, int id, const char* text) {
  dialog.Control<QLineEdit>(id)->setText(QString::fromLatin1(text));
}

// Goes through the button, so the dialog's own checks run and may leave it open; callers read
// result() afterwards to see which happened.
void ClickOk(ui::CDialogBase& dialog) { dialog.Control<QPushButton>(platform::IDOK)->click(); }

}  // namespace

TEST(WorksheetLineDialog, ShowsCaretsWhereTheLineStoresAtSigns) {
  fmt_fixture::SetMessages();
  CFmtLineDlg dialog;
  // The key's leading space must survive while its two trailing spaces are dropped for display, as
  // the read-only edit shows below.
  dialog.SetKey(" 040  Cataloging source  ");
  dialog.SetLabel("Cataloging source");
  dialog.SetMandatory(true);
  dialog.SetDefaultContent("##@aQRV@beng");
  dialog.SetHelp("$a@b");
  // Validation text is shown as it is stored: here a leading "@" is part of the text, not an
  // escaped caret, so converting it like the default content and the help would alter it.
  dialog.SetValidation("@ISBNCHK");
  dialog.InitDialog();
  EXPECT_EQ(dialog.windowTitle().toStdString(), "E51");
  EXPECT_EQ(dialog.Control<QLineEdit>(CFmtLineDlg::kKeyEdit)->text().toStdString(), " 040  Cataloging source");
  EXPECT_TRUE(dialog.Control<QLineEdit>(CFmtLineDlg::kKeyEdit)->isReadOnly());
  EXPECT_EQ(dialog.Control<QLineEdit>(CFmtLineDlg::kDefaultEdit)->text().toStdString(), "##^aQRV^beng");
  EXPECT_EQ(dialog.Control<QLineEdit>(CFmtLineDlg::kHelpEdit)->text().toStdString(), "$a^b");
  EXPECT_EQ(dialog.Control<QLineEdit>(CFmtLineDlg::kValidationEdit)->text().toStdString(), "@ISBNCHK");
  EXPECT_TRUE(dialog.Control<QCheckBox>(CFmtLineDlg::kMandatoryCheck)->isChecked());
  // Neither the trimmed key nor the carets shown for "@" may count as an edit.
  EXPECT_FALSE(dialog.Changed());
  // Untouched values come back as stored.
  EXPECT_EQ(dialog.DefaultContent(), "##@aQRV@beng");
  // The typed caret goes back to "@" on reading: "##^aXYZ" is returned as "##@aXYZ".
  Type(dialog, CFmtLineDlg::kDefaultEdit, "##^aXYZ");
  EXPECT_TRUE(dialog.Changed());
  EXPECT_EQ(dialog.DefaultContent(), "##@aXYZ");
  // The getter follows the check box at once, before OK is clicked.
  dialog.Control<QCheckBox>(CFmtLineDlg::kMandatoryCheck)->setChecked(false);
  EXPECT_FALSE(dialog.Mandatory());
  ClickOk(dialog);
  EXPECT_EQ(dialog.result(), platform::IDOK);
}

TEST(WorksheetLineDialog, RefusesACaretInTheLabelOrTheValidation) {
  struct Case {
    const char* label;
    const char* validation;
    bool refused;
  } cases[] = {
      {"Title^a", "", true}, {"Title", "if v245^a='' then 'No title' fi", true}, {"Title", "@TITLECHECK", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label + std::string(" / ") + c.validation);
    fmt_fixture::SetMessages();
    testkit::ScriptedPrompts prompts;
    CFmtLineDlg dialog;
    dialog.InitDialog();
    Type(dialog, CFmtLineDlg::kLabelEdit, c.label);
    Type(dialog, CFmtLineDlg::kValidationEdit, c.validation);
    Type(dialog, CFmtLineDlg::kDefaultEdit, "^a");  // escaped, so never refused
    // Queued before the click, because the message comes up while the click is being handled.
    if (c.refused) prompts.ExpectMessage("E66");
    ClickOk(dialog);
    EXPECT_TRUE(prompts.AllConsumed());
    EXPECT_EQ(dialog.result() == platform::IDOK, !c.refused);
  }
}

TEST(WorksheetTabsDialog, ChecksRangesAndCaretsBeforeClosing) {
  // A caret gets E66 even inside the ranges, as in "001^099", and an empty caption does not exempt
  // its ranges from the E73 check.
  struct Case {
    const char* caption;
    const char* ranges;
    const char* message;  // nullptr: the dialog closes
  } cases[] = {{"Control", "001-099", nullptr},
               {"Control", "1000", "E73"},
               {"Control", "100-1000", "E73"},
               // Only the first number and the one after the first "-" are checked.
               {"Control", "100-200,300-1000", nullptr},
               {"", "1000", "E73"},
               {"Con^trol", "001-099", "E66"},
               {"Control", "001^099", "E66"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption + std::string(" / ") + c.ranges);
    fmt_fixture::SetMessages();
    testkit::ScriptedPrompts prompts;
    CFmtTabsDlg dialog;
    // Value-initialised, so the tabs other than the first start with empty texts.
    CFmtTabsDlg::Tabs tabs{};
    tabs[0] = {"First", "001-099"};
    dialog.SetTabs(tabs);
    dialog.InitDialog();
    EXPECT_EQ(dialog.Control<QLineEdit>(CFmtTabsDlg::kFirstCaption)->text().toStdString(), "First");
    EXPECT_FALSE(dialog.Changed());
    // The edits' ids run on from the first one by tab index, so adding 9 reaches the tenth tab,
    // the same one that GetTabs()[9] gives below.
    Type(dialog, CFmtTabsDlg::kFirstCaption + 9, c.caption);
    Type(dialog, CFmtTabsDlg::kFirstRanges + 9, c.ranges);
    EXPECT_TRUE(dialog.Changed());
    // GetTabs gives the typed text even when OK will refuse it.
    EXPECT_EQ(dialog.GetTabs()[9].ranges, c.ranges);
    if (c.message) prompts.ExpectMessage(c.message);
    ClickOk(dialog);
    EXPECT_TRUE(prompts.AllConsumed());
    EXPECT_EQ(dialog.result() == platform::IDOK, c.message == nullptr);
  }
}

TEST(WorksheetNameDialog, RefusesTheEmptyNameAndNamesInUseIgnoringCase) {
  fmt_fixture::SetMessages();
  testkit::ScriptedPrompts prompts;
  CFmtNewSheetDlg dialog;
  // \xFA and \xDA are the small and capital u with acute in Latin-1, so ignoring case has to reach
  // beyond ASCII. Each escape ends at the following s or S, which is no hex digit; a letter from a
  // to f there would be read into it.
  dialog.SetNamesNotAllowed({"BOOKS", "M\xFAsica", ""});
  dialog.InitDialog();
  EXPECT_EQ(dialog.windowTitle().toStdString(), "E54");
  // One dialog takes all three attempts: a refusal leaves the result at 0, and the next name can
  // be typed straight away.
  for (const char* refused : {"", "books", "M\xDASICA"}) {
    Type(dialog, CFmtNewSheetDlg::kNameEdit, refused);
    prompts.ExpectMessage("E103");
    ClickOk(dialog);
    EXPECT_EQ(dialog.result(), 0) << refused;
  }
  Type(dialog, CFmtNewSheetDlg::kNameEdit, "Short");
  ClickOk(dialog);
  EXPECT_EQ(dialog.result(), platform::IDOK);
  EXPECT_EQ(dialog.Name(), "Short");
  EXPECT_TRUE(prompts.AllConsumed());
  // Cancel gives no name.
  dialog.InitDialog();
  // The same dialog is set up again after closing with "Short", so an empty name shows that Cancel
  // drops both the typed text and the name accepted before.
  Type(dialog, CFmtNewSheetDlg::kNameEdit, "Other");
  dialog.Control<QPushButton>(platform::IDCANCEL)->click();
  EXPECT_EQ(dialog.Name(), "");
}
