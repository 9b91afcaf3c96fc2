// The value editors run from the field definition editor: the subfield editor on a 100 row, the
// indicator editor on a 015 or 016 row.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "defs/fdt21_dlg.h"
#include "defs/fdt_delimiter_guard.h"
#include "defs_fixture.h"
#include "testkit.h"

namespace {

using defs_fixture::Table;
using defs_fixture::Values;

void NameValueEditorEntries() {
  MessageTable& m = Messages();
  for (int k = 90; k <= 99; ++k) m.SetText(k, "L" + std::to_string(k));
  for (int k : {70, 71, 72, 80}) m.SetText(k, "L" + std::to_string(k));
  for (int k : {370, 373, 375, 387, 392, 393, 394, 395, 396, 397, 398, 399}) m.SetText(k, "E" + std::to_string(k));
}

struct Shown {
  Shown() {
    NameValueEditorEntries();
    const Fdt21Editor::Paths p = Table::Paths();
    dlg.SetFdtPath(p.table);
    dlg.SetSourceFdtPath(p.source);
    dlg.SetHelpPath(p.help);
    dlg.SetLdrBase(1000);
    dlg.SetDatabaseName("BIBLIO");
    dlg.InitDialog();
    dlg.show();
  }
  CFdtDetailGrid& Grid() { return dlg.DetailGrid(); }
  void Click(int row, int col) {
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, Grid().CellRect(row, col).center());
  }
  void Load(const std::string& tag) {
    for (int r = 1; r <= dlg.Editor().List().Count(); ++r) {
      if (dlg.Editor().List().Row(r).summary.tag == tag) {
        dlg.Editor().SelectDefinition(r);
        dlg.DetailGrid().FillRows();
        return;
      }
    }
    ADD_FAILURE() << "no definition " << tag;
  }
  std::string Cell(int row) { return Grid().TextMatrix(row, CFdtDetailGrid::kColValue); }
  CFdt21Dlg dlg;
};

// A scripted run of a value editor: shown, changed by `act`, then its result.
template <class Dlg, class F>
std::function<int(platform::ModalDialog&)> Scripted(F act) {
  return [act](platform::ModalDialog& modal) {
    auto& dlg = static_cast<Dlg&>(modal);
    dlg.InitDialog();
    dlg.show();
    dlg.setResult(0);
    act(dlg);
    return dlg.isVisible() ? platform::IDCANCEL : dlg.result();
  };
}

void Retype(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, text);
}

void ClickOk(ui::CDialogBase& dlg) { dlg.Control<QPushButton>(platform::IDOK)->click(); }

}  // namespace

// "±" on a 100 row of 245 opens the subfield editor on its values; OK writes the occurrence
// back into the row and its cell, and the definition counts as modified.
TEST(FdtValueEditorsDlg, SubfieldEditorChangesTheRow) {
  Table t;
  testkit::ScriptedPrompts prompts;
  Shown d;
  d.Load("245");
  ASSERT_EQ(d.Cell(12), "^cb^nRemainder^o2^r0^l0^w0");
  prompts.ExpectDialog("CFdtSubfieldDlg", Scripted<CFdtSubfieldDlg>([](CFdtSubfieldDlg& s) {
    EXPECT_EQ(s.windowTitle(), "E53");
    EXPECT_EQ(s.Control<QLineEdit>(CFdtSubfieldDlg::kFieldLabel)->text(), "L49");
    EXPECT_EQ(s.Control<QLabel>(1144)->text(), "L94");
    EXPECT_EQ(s.Control<QLabel>(CFdtSubfieldDlg::kOptionsStatic)->text(), "L80");
    EXPECT_EQ(s.ValueEdit(FdtSubfieldDef::kC)->text(), "b");
    EXPECT_EQ(s.ValueEdit(FdtSubfieldDef::kN)->text(), "Remainder");
    EXPECT_EQ(s.ValueEdit(FdtSubfieldDef::kO)->text(), "2");
    // A definition with subfields: the default and the order cannot be changed.
    EXPECT_TRUE(s.ValueEdit(FdtSubfieldDef::kD)->isReadOnly());
    EXPECT_TRUE(s.ValueEdit(FdtSubfieldDef::kO)->isReadOnly());
    EXPECT_FALSE(s.ValueEdit(FdtSubfieldDef::kC)->isReadOnly());
    EXPECT_EQ(s.ValueEdit(FdtSubfieldDef::kC)->maxLength(), 1);
    Retype(s.ValueEdit(FdtSubfieldDef::kN), "Remainder of title");
    Retype(s.ValueEdit(FdtSubfieldDef::kR), "1");
    ClickOk(s);
  }));
  d.Click(12, CFdtDetailGrid::kColExpand);
  EXPECT_TRUE(prompts.AllConsumed());
  EXPECT_EQ(d.Cell(12), "^cb^nRemainder of title^o2^r1^l0^w0");
  EXPECT_EQ(Values(d.dlg.Editor(), "100")[1], "^cb^nRemainder of title^o2^r1^l0^w0");
  EXPECT_TRUE(d.dlg.Editor().Modified());
}

// OK stays open on a failed check, with the focus on the offending edit; Cancel changes nothing.
TEST(FdtValueEditorsDlg, RefusedValuesKeepTheEditorOpen) {
  Table t;
  testkit::ScriptedPrompts prompts;
  Shown d;
  d.Load("245");
  prompts.ExpectDialog("CFdtSubfieldDlg", Scripted<CFdtSubfieldDlg>([&prompts](CFdtSubfieldDlg& s) {
    Retype(s.ValueEdit(FdtSubfieldDef::kC), "a");
    prompts.ExpectMessage("E394");
    ClickOk(s);
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(s.focusWidget(), s.ValueEdit(FdtSubfieldDef::kC));
    Retype(s.ValueEdit(FdtSubfieldDef::kN), "title PROPER");
    Retype(s.ValueEdit(FdtSubfieldDef::kC), "e");
    prompts.ExpectMessage("E388");
    ClickOk(s);
    EXPECT_EQ(s.focusWidget(), s.ValueEdit(FdtSubfieldDef::kN));
    s.Control<QPushButton>(platform::IDCANCEL)->click();
  }));
  d.Click(12, CFdtDetailGrid::kColValue);
  d.dlg.Control<QPushButton>(CFdt21Dlg::kOpenButton)->click();
  EXPECT_TRUE(prompts.AllConsumed());
  EXPECT_EQ(d.Cell(12), "^cb^nRemainder^o2^r0^l0^w0");
  EXPECT_FALSE(d.dlg.Editor().Modified());
}

// In a fixed-length definition the code, the order and the repeatable flag are read-only; the
// default is cut to the length.
TEST(FdtValueEditorsDlg, FixedLengthPositions) {
  Table t;
  testkit::ScriptedPrompts prompts;
  Shown d;  // the first definition shown is 008 BK
  ASSERT_EQ(d.Cell(11), "^nPlace^o2^r0^l6^w0");
  prompts.ExpectDialog("CFdtSubfieldDlg", Scripted<CFdtSubfieldDlg>([](CFdtSubfieldDlg& s) {
    std::string editable;
    for (int i = 0; i < FdtSubfieldDef::kCount; ++i)
      if (!s.ValueEdit(i)->isReadOnly()) editable += FdtSubfieldDef::kLetters[static_cast<size_t>(i)];
    EXPECT_EQ(editable, "nldwxkfa");
    Retype(s.ValueEdit(FdtSubfieldDef::kL), "05");
    Retype(s.ValueEdit(FdtSubfieldDef::kD), "xxu   ");
    ClickOk(s);
  }));
  d.Click(11, CFdtDetailGrid::kColValue);
  QTest::keyClick(&d.Grid(), Qt::Key_Return);  // Enter opens the editor after the deferral
  QTRY_VERIFY(prompts.AllConsumed());
  EXPECT_EQ(d.Cell(11), "^nPlace^o2^r0^l05^dxxu  ^w0");
}

// The indicator editor shows the occurrence's value and text; both emptied, the occurrence is
// empty. A "^" typed is removed with the warning.
TEST(FdtValueEditorsDlg, IndicatorEditorChangesTheRow) {
  Table t;
  testkit::ScriptedPrompts prompts;
  Shown d;
  d.Load("245");
  ASSERT_EQ(d.Cell(7), "^n1^tAdded entry");
  prompts.ExpectDialog("CFdtIndicatorDlg", Scripted<CFdtIndicatorDlg>([](CFdtIndicatorDlg& s) {
    EXPECT_EQ(s.windowTitle(), "L70");
    EXPECT_EQ(s.Control<QLineEdit>(CFdtIndicatorDlg::kFieldLabel)->text(), "L45");
    EXPECT_EQ(s.Control<QLabel>(CFdtIndicatorDlg::kValueStatic)->text(), "L71");
    auto* text = s.Control<QLineEdit>(CFdtIndicatorDlg::kTextEdit);
    EXPECT_EQ(s.Control<QLineEdit>(CFdtIndicatorDlg::kValueEdit)->text(), "1");
    EXPECT_EQ(text->text(), "Added entry");
    Retype(text, "Added ^");
    EXPECT_EQ(text->text(), "Added ");
    EXPECT_EQ(s.Control<QLabel>(CFdtIndicatorDlg::kWarningLine)->text(), "E370");
    QTest::keyClicks(text, "title entry");  // the next change clears the warning
    EXPECT_EQ(s.Control<QLabel>(CFdtIndicatorDlg::kWarningLine)->text(), "");
    ClickOk(s);
  }));
  d.Click(7, CFdtDetailGrid::kColExpand);
  EXPECT_EQ(d.Cell(7), "^n1^tAdded title entry");
  prompts.ExpectDialog("CFdtIndicatorDlg", Scripted<CFdtIndicatorDlg>([](CFdtIndicatorDlg& s) {
    EXPECT_EQ(s.Control<QLineEdit>(CFdtIndicatorDlg::kFieldLabel)->text(), "L46");
    Retype(s.Control<QLineEdit>(CFdtIndicatorDlg::kValueEdit), "");
    Retype(s.Control<QLineEdit>(CFdtIndicatorDlg::kTextEdit), "");
    ClickOk(s);
  }));
  d.Click(8, CFdtDetailGrid::kColExpand);
  EXPECT_TRUE(prompts.AllConsumed());
  EXPECT_EQ(d.Cell(8), "");
  EXPECT_TRUE(d.dlg.Editor().Modified());
}

// A "^" typed into a value of the subfield editor goes, wherever it was typed; the value keeps
// the rest and the caret stays after what was typed.
TEST(FdtValueEditorsDlg, DelimiterRemovedFromSubfieldValues) {
  NameValueEditorEntries();
  CFdtSubfieldDlg s;
  FdtSubfieldDef values = FdtSubfieldDef::FromOccurrence("^ca^nName^o1^r0^l0^w0");
  s.SetValues(values, "100", "1", "0");
  s.InitDialog();
  s.show();
  QLineEdit* name = s.ValueEdit(FdtSubfieldDef::kN);
  name->setFocus();
  name->setCursorPosition(2);
  QTest::keyClicks(name, "^x^");
  EXPECT_EQ(name->text(), "Naxme");
  EXPECT_EQ(name->cursorPosition(), 3);
  EXPECT_TRUE(s.DelimiterGuard().WarningShown());
  s.GetValues(values);
  EXPECT_EQ(values[FdtSubfieldDef::kN], "Naxme");
  // The dialog opened again starts without the warning.
  s.InitDialog();
  EXPECT_FALSE(s.DelimiterGuard().WarningShown());
}
