/*
 * Drives the save question as a live dialog and checks the build date shown by the About box.
 * RunWith queues an action and then runs the dialog; the action clicks or types, and once the
 * dialog has ended the test reads GetResult. Captions and the closing flag are global state, which
 * Texts sets up and puts back.
 */
#include "app/save_record_dlg.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/about_dlg.h"
#include "app/app_state.h"
#include "db/message_table.h"
#include "ui/qt_prompts.h"

namespace {

// Keep one alive for the whole test. The message table is shared by the process, so it is cleared
// before filling and again afterwards.
struct Texts {
  Texts() {
    Messages().Clear();
    Messages().SetText(1, "Yes");
    Messages().SetText(2, "Cancel");
    Messages().SetText(3, "No");
    Messages().SetText(135, "Record");
    Messages().SetText(150, "Save the changes?");
  }
  ~Texts() {
    Messages().Clear();
    // Done in the destructor so that the flag is reset even when a test returns early.
    Flags().closingAll = false;
  }
};

// Runs the dialog for real and acts on it once it shows.
int RunWith(CSaveRecordDlg& dlg, std::function<void()> act) {
  ui::QtPrompts prompts;
  // Must be queued before RunDialog, which returns only when the dialog ends. The zero timer fires
  // once events are processed, and having dlg as its context cancels it if the dialog is destroyed
  // first.
  QTimer::singleShot(0, &dlg, [act] { act(); });
  return prompts.RunDialog(dlg);
}

}  // namespace

TEST(SaveRecordDlg, CaptionsAndTheThreeAnswers) {
  Texts texts;
  struct Case {
    int button;
    int result;
  } cases[] = {{CSaveRecordDlg::kYes, 0}, {CSaveRecordDlg::kNo, 1}, {CSaveRecordDlg::kCancel, 2}};
  for (const auto& c : cases) {
    CSaveRecordDlg dlg;
    dlg.SetRecordName("MFN 12");
    RunWith(dlg, [&] {
      EXPECT_EQ(dlg.windowTitle(), "Record MFN 12");
      EXPECT_EQ(dlg.Control<QPushButton>(CSaveRecordDlg::kYes)->text(), "Yes");
      EXPECT_EQ(dlg.Control<QPushButton>(CSaveRecordDlg::kNo)->text(), "No");
      EXPECT_EQ(dlg.Control<QPushButton>(CSaveRecordDlg::kCancel)->text(), "Cancel");
      EXPECT_EQ(dlg.Control<QLabel>(CSaveRecordDlg::kQuestion)->text(), "Save the changes?");
      EXPECT_TRUE(dlg.Control<QPushButton>(CSaveRecordDlg::kCancel)->isEnabled());
      // Comes last because the click ends the dialog; the captions have to be read before it.
      dlg.Control<QPushButton>(c.button)->click();
    });
    EXPECT_EQ(dlg.GetResult(), c.result) << c.button;
  }
  CSaveRecordDlg escaped;
  RunWith(escaped, [&] { QTest::keyClick(&escaped, Qt::Key_Escape); });
  EXPECT_EQ(escaped.GetResult(), 2) << "Escape stays";
  CSaveRecordDlg entered;
  RunWith(entered, [&] { QTest::keyClick(&entered, Qt::Key_Return); });
  EXPECT_EQ(entered.GetResult(), 0) << "Enter takes the default button, Yes";
}

TEST(SaveRecordDlg, WhileClosingAllOnlyYesOrNoEndsIt) {
  Texts texts;
  Flags().closingAll = true;
  CSaveRecordDlg dlg;
  RunWith(dlg, [&] {
    EXPECT_FALSE(dlg.Control<QPushButton>(CSaveRecordDlg::kCancel)->isEnabled());
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_TRUE(dlg.isVisible()) << "Escape gives no answer";
    dlg.close();
    EXPECT_TRUE(dlg.isVisible()) << "nor does the close box";
    // Escape and close() were both refused, so without this click RunWith would not return.
    dlg.Control<QPushButton>(CSaveRecordDlg::kNo)->click();
  });
  EXPECT_EQ(dlg.GetResult(), 1);
}

TEST(AboutDlg, ShowsTheBuildDateInTheCompilersForm) {
  CAboutDlg dlg;
  dlg.InitDialog();
  QString shown = dlg.Control<QLabel>(CAboutDlg::kDate)->text();
  EXPECT_EQ(shown.toStdString(), CAboutDlg::BuildDate());
  // "Mmm dd yyyy" with the day padded by a blank, as "Dec  8 2026".
  ASSERT_EQ(shown.size(), 11);
  EXPECT_EQ(shown[3], ' ');
  EXPECT_EQ(shown[6], ' ');
  // simplified() turns the padded "Dec  8 2026" into "Dec 8 2026", which "MMM d yyyy" can parse;
  // the C locale keeps month names English on every machine.
  QDate date = QLocale::c().toDate(shown.simplified(), "MMM d yyyy");
  ASSERT_TRUE(date.isValid()) << shown.toStdString();
  EXPECT_LE(date, QDate::currentDate());
  EXPECT_GE(date, QDate(2024, 1, 1));
  if (date.day() < 10) {
    EXPECT_EQ(shown[4], ' ');
  }
}
