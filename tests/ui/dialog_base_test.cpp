/*
 * Checks a small sample dialog: lookup of controls by number, conversion of dialog units to
 * pixels, and the code a modal run returns. One dialog object is run again and again, each time
 * ended by a different user action posted beforehand.
 */
#include "ui/dialog_base.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "ui/qt_prompts.h"

namespace {

class SampleDlg : public ui::CDialogBase {
 public:
  SampleDlg() : CDialogBase(160) {
    AddControl(1121, new QLineEdit(this));
    AddControl(platform::IDOK, new QPushButton("OK", this))->setDefault(true);
    AddControl(platform::IDCANCEL, new QPushButton("Cancel", this));
    auto* no = AddControl(7, new QPushButton("No", this));
    connect(no, &QPushButton::clicked, this, [this] { EndDialog(platform::IDNO); });
    // The position is in dialog units: x scales by 6/4 and y by 13/8, rounded to nearest. So 62,
    // 45, 237, 25 becomes 93, 73, 356, 41 pixels, as 237 * 1.5 = 355.5 and 25 * 13 / 8 = 40.625.
    PlaceControl(1121, 62, 45, 237, 25);
  }
  std::string DialogName() const override { return "SampleDlg"; }
  int inits = 0;

 protected:
  void OnInitDialog() override { ++inits; }
};

void SendKey(QWidget* to, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(to, &press);
}

}  // namespace

TEST(DialogBase, ControlsAreFoundByTheirNumbers) {
  SampleDlg dlg;
  EXPECT_EQ(dlg.TemplateId(), 160);
  QWidget* edit = dlg.Control(1121);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->objectName(), "c1121");
  EXPECT_EQ(dlg.findChild<QLineEdit*>("c1121"), edit);
  EXPECT_EQ(dlg.Control<QLineEdit>(1121), edit);
  // A control that exists but has another type reads as null, like a missing number.
  EXPECT_EQ(dlg.Control<QPushButton>(1121), nullptr);
  EXPECT_EQ(dlg.Control(999), nullptr);
  EXPECT_EQ(edit->geometry(), QRect(93, 73, 356, 41));
}

TEST(DialogBase, DialogUnitsToPixels) {
  EXPECT_EQ(ui::CDialogBase::DluToPixelsX(4), 6);
  EXPECT_EQ(ui::CDialogBase::DluToPixelsX(237), 356);
  EXPECT_EQ(ui::CDialogBase::DluToPixelsY(8), 13);
  EXPECT_EQ(ui::CDialogBase::DluToPixelsY(45), 73);
  EXPECT_EQ(ui::CDialogBase::DluRect(0, 0, 10, 10), QRect(0, 0, 15, 16));
}

TEST(DialogBase, HowAModalRunEnds) {
  struct Case {
    const char* name;
    std::function<void(SampleDlg&)> act;
    int code;
  } cases[] = {
      {"OK button", [](SampleDlg& d) { d.Control<QPushButton>(platform::IDOK)->click(); }, platform::IDOK},
      {"Enter", [](SampleDlg& d) { SendKey(&d, Qt::Key_Return); }, platform::IDOK},
      {"Cancel button", [](SampleDlg& d) { d.Control<QPushButton>(platform::IDCANCEL)->click(); }, platform::IDCANCEL},
      {"Escape", [](SampleDlg& d) { SendKey(&d, Qt::Key_Escape); }, platform::IDCANCEL},
      {"close box", [](SampleDlg& d) { d.close(); }, platform::IDCANCEL},
      {"own button", [](SampleDlg& d) { d.Control<QPushButton>(7)->click(); }, platform::IDNO},
  };
  ui::QtPrompts prompts;
  SampleDlg dlg;
  int runs = 0;
  for (const auto& c : cases) {
    // RunDialog blocks, so the action is queued first and fires inside the dialog's event loop.
    // The captured references stay valid because the loop body waits for the run to end.
    QTimer::singleShot(0, &dlg, [&] { c.act(dlg); });
    EXPECT_EQ(prompts.RunDialog(dlg), c.code) << c.name;
    EXPECT_EQ(dlg.inits, ++runs) << "every run initialises the dialog: " << c.name;
  }
}
