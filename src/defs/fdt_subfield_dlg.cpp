#include "defs/fdt_subfield_dlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>

#include "db/message_entries.h"
#include "db/message_table.h"
#include "defs/fdt_delimiter_guard.h"
#include "defs/fdt_subfield_checks.h"
#include "platform/prompts.h"
#include "ui/text.h"

namespace {

constexpr int kRowHeight = 16;
constexpr int kFirstRow = 26;

}  // namespace

CFdtSubfieldDlg::CFdtSubfieldDlg(QWidget* parent) : CDialogBase(kTemplate, parent) {
  // Read-only edits show grey, apart from those the cataloguer may type in.
  setStyleSheet(QStringLiteral("QLineEdit[readOnly=\"true\"] { background: #e6e6e6; }"));
  const int bottom = kFirstRow + FdtSubfieldDef::kCount * kRowHeight;
  SetDialogSize(300, bottom + 48);
  fieldLabel_ = AddControl(kFieldLabel, new QLineEdit(this));
  fieldLabel_->setReadOnly(true);
  fieldLabel_->setFocusPolicy(Qt::NoFocus);
  PlaceControl(kFieldLabel, 7, 7, 286, 13);
  for (int i = 0; i < FdtSubfieldDef::kCount; ++i) {
    const size_t k = static_cast<size_t>(i);
    statics_[k] = AddControl(kStatics[k], new QLabel(this));
    edits_[k] = AddControl(kEdits[k], new QLineEdit(this));
    const int y = kFirstRow + i * kRowHeight;
    PlaceControl(kStatics[k], 7, y + 2, 100, 10);
    PlaceControl(kEdits[k], 110, y, 183, 13);
    // The edit's own text, not the signal's: the delimiter guard may have changed it since.
    connect(edits_[k], &QLineEdit::textChanged, this, [this, i] { values_[i] = ui::FromQt(ValueEdit(i)->text()); });
  }
  auto* warning = AddControl(kWarningLine, new QLabel(this));
  PlaceControl(kWarningLine, 7, bottom + 2, 286, 20);
  guard_ = new FdtDelimiterGuard(warning, this);
  for (QLineEdit* edit : edits_) guard_->Watch(edit);
  auto* ok = AddControl(platform::IDOK, new QPushButton(this));
  AddControl(platform::IDCANCEL, new QPushButton(this));
  ok->setDefault(true);
  PlaceControl(platform::IDOK, 186, bottom + 26, 50, 14);
  PlaceControl(platform::IDCANCEL, 243, bottom + 26, 50, 14);
}

QLineEdit* CFdtSubfieldDlg::ValueEdit(int index) const { return edits_[static_cast<size_t>(index)]; }

void CFdtSubfieldDlg::SetValues(const FdtSubfieldDef& values, const std::string& tag, const std::string& hasSubfields,
                                const std::string& fixedLength) {
  values_ = values;
  tag_ = tag;
  hasSubfields_ = hasSubfields;
  fixedLength_ = fixedLength;
}

void CFdtSubfieldDlg::OnInitDialog() {
  setWindowTitle(ui::ToQt(Msg(msg::kFdtTitle)));
  fieldLabel_->setText(ui::ToQt(Msg(msg::kFdtLabelSubfields)));
  Control<QPushButton>(platform::IDOK)->setText(ui::ToQt(Msg(msg::kOk)));
  Control<QPushButton>(platform::IDCANCEL)->setText(ui::ToQt(Msg(msg::kCancel)));
  guard_->ClearWarning();
  const FdtDefinitionKind kind = DefinitionKind(fixedLength_, hasSubfields_);
  for (int i = 0; i < FdtSubfieldDef::kCount; ++i) {
    const size_t k = static_cast<size_t>(i);
    statics_[k]->setText(ui::ToQt(Msg(SubfieldLabelEntry(i))));
    edits_[k]->setReadOnly(!IsValueEditable(kind, i));
    // The style sheet reads the read-only flag when the edit is polished.
    edits_[k]->style()->unpolish(edits_[k]);
    edits_[k]->style()->polish(edits_[k]);
    // An editable code is one character; the edit keeps at most that of a longer one. The text of
    // the last run goes first, so that the new length cuts nothing into the values.
    const QSignalBlocker quiet(edits_[k]);
    edits_[k]->clear();
    edits_[k]->setMaxLength(i == FdtSubfieldDef::kC && IsValueEditable(kind, i) ? 1 : 32767);
  }
  ShowValues();
  for (int i = 0; i < FdtSubfieldDef::kCount; ++i) {
    if (IsValueEditable(kind, i)) {
      ValueEdit(i)->setFocus();
      break;
    }
  }
}

void CFdtSubfieldDlg::ShowValues() {
  // Each edit's textChanged copies what it shows back into its value.
  for (int i = 0; i < FdtSubfieldDef::kCount; ++i) {
    QLineEdit* edit = ValueEdit(i);
    edit->setText(ui::ToQt(values_[i]));
    values_[i] = ui::FromQt(edit->text());
    edit->setCursorPosition(0);
  }
}

void CFdtSubfieldDlg::OnOK() {
  FdtSubfieldContext context;
  context.kind = DefinitionKind(fixedLength_, hasSubfields_);
  context.otherCodes = otherCodes_;
  context.otherNames = otherNames_;
  const FdtSubfieldProblem problem = CheckSubfieldValues(values_, context);
  // A cut default and the options of a lookup show as they now are.
  ShowValues();
  if (problem.entry != 0) {
    platform::ShowMessage(SubfieldProblemText(problem));
    if (problem.focus >= 0) ValueEdit(problem.focus)->setFocus();
    return;
  }
  EndDialog(platform::IDOK);
}
