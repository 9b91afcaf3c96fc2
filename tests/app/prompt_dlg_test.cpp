/*
 * Checks the dialog that asks for one line of text, either in plain view or masked. Two edits lie
 * on the same spot, and the mode set before InitDialog decides which one is visible and supplies
 * GetValue. The first test works on the dialog directly; the second runs it modally through the Qt
 * prompts.
 */
#include "app/prompt_dlg.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "ui/qt_prompts.h"

TEST(PromptDlg, MaskedOnlyForTheExclamationMode) {
  struct Case {
    const char* mode;
    bool masked;
  } cases[] = {{"!", true}, {"", false}, {"?", false}, {"!!", false}};
  for (const auto& c : cases) {
    CPromptDlg dlg;
    dlg.SetMode(c.mode);
    dlg.SetPrompt("Your profile:");
    dlg.InitDialog();
    auto* plain = dlg.Control<QLineEdit>(CPromptDlg::kPlainEdit);
    auto* masked = dlg.Control<QLineEdit>(CPromptDlg::kMaskedEdit);
    ASSERT_TRUE(plain && masked);
    EXPECT_EQ(dlg.Control<QLabel>(CPromptDlg::kPromptText)->text(), "Your profile:");
    EXPECT_EQ(masked->isHidden(), !c.masked) << c.mode;
    EXPECT_EQ(plain->isHidden(), c.masked) << c.mode;
    EXPECT_EQ(masked->echoMode(), QLineEdit::Password);
    EXPECT_EQ(plain->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(plain->geometry(), QRect(93, 73, 356, 41));
    EXPECT_EQ(masked->geometry(), plain->geometry());

    QLineEdit* shown = c.masked ? masked : plain;
    // The input is UTF-8, where the accented letter takes two bytes, but GetValue returns it as
    // the single byte 0xE9.
    shown->insert(QString::fromUtf8("Jos\xC3\xA9"));
    EXPECT_EQ(dlg.GetValue(), "Jos\xE9") << "the value is Windows text";
    if (c.masked) {
      EXPECT_NE(masked->displayText(), masked->text()) << "typed text shows as bullets";
      EXPECT_TRUE(plain->text().isEmpty());
    }
  }
}

TEST(PromptDlg, RunsModallyThroughThePrompts) {
  ui::QtPrompts prompts;
  CPromptDlg dlg;
  dlg.SetMode("!");
  dlg.SetPrompt("Profile");
  // RunDialog blocks until the dialog ends, so the typing and the click are queued first and run
  // once its event loop turns.
  QTimer::singleShot(0, &dlg, [&] {
    dlg.Control<QLineEdit>(CPromptDlg::kMaskedEdit)->insert("jdoe");
    dlg.Control<QPushButton>(platform::IDOK)->click();
  });
  EXPECT_EQ(prompts.RunDialog(dlg), platform::IDOK);
  EXPECT_EQ(dlg.GetValue(), "jdoe");
  QTimer::singleShot(0, &dlg, [&] { dlg.Control<QPushButton>(platform::IDCANCEL)->click(); });
  EXPECT_EQ(prompts.RunDialog(dlg), platform::IDCANCEL);
}
