/*
 * Edits one indicator value and its text, working on copies that the caller puts in before the
 * dialog opens and fetches after it closes. The constructor builds and places the controls without
 * captions; OnInitDialog fills in captions and values, so SetValues has to come first. From then
 * on each change in an edit is copied straight into its member, which is what GetValues reads.
 * Cancelling does not put the earlier values back, so a caller should fetch them only after OK.
 */
#include "defs/fdt_indicator_dlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "db/fdt21_record.h"
#include "db/message_entries.h"
#include "db/message_table.h"
#include "db/subfields.h"
#include "defs/fdt_delimiter_guard.h"
#include "ui/text.h"

CFdtIndicatorDlg::CFdtIndicatorDlg(QWidget* parent) : CDialogBase(kTemplate, parent) {
  // Read-only edits show grey, apart from those the cataloguer may type in.
  setStyleSheet(QStringLiteral("QLineEdit[readOnly=\"true\"] { background: #e6e6e6; }"));
  SetDialogSize(260, 104);
  fieldLabel_ = AddControl(kFieldLabel, new QLineEdit(this));
  fieldLabel_->setReadOnly(true);
  // The label is a read-only edit, so without this the Tab key would stop on it.
  fieldLabel_->setFocusPolicy(Qt::NoFocus);
  valueStatic_ = AddControl(kValueStatic, new QLabel(this));
  valueEdit_ = AddControl(kValueEdit, new QLineEdit(this));
  textStatic_ = AddControl(kTextStatic, new QLabel(this));
  textEdit_ = AddControl(kTextEdit, new QLineEdit(this));
  auto* warning = AddControl(kWarningLine, new QLabel(this));
  auto* ok = AddControl(platform::IDOK, new QPushButton(this));
  AddControl(platform::IDCANCEL, new QPushButton(this));
  ok->setDefault(true);
  PlaceControl(kFieldLabel, 7, 7, 246, 13);
  PlaceControl(kValueStatic, 7, 28, 60, 10);
  PlaceControl(kValueEdit, 70, 26, 60, 13);
  PlaceControl(kTextStatic, 7, 46, 60, 10);
  PlaceControl(kTextEdit, 70, 44, 183, 13);
  PlaceControl(kWarningLine, 7, 62, 246, 20);
  PlaceControl(platform::IDOK, 146, 84, 50, 14);
  PlaceControl(platform::IDCANCEL, 203, 84, 50, 14);
  guard_ = new FdtDelimiterGuard(warning, this);
  guard_->Watch(valueEdit_);
  guard_->Watch(textEdit_);
  // The edits' own texts, not the signal's: the delimiter guard may have changed them since.
  connect(valueEdit_, &QLineEdit::textChanged, this, [this] { value_ = ui::FromQt(valueEdit_->text()); });
  connect(textEdit_, &QLineEdit::textChanged, this, [this] { text_ = ui::FromQt(textEdit_->text()); });
}

void CFdtIndicatorDlg::SetValues(const std::string& value, const std::string& text, const std::string& tag) {
  value_ = value;
  text_ = text;
  tag_ = tag;
}

void CFdtIndicatorDlg::OnInitDialog() {
  setWindowTitle(ui::ToQt(Msg(msg::kFdtIndicatorTitle)));
  // Any tag whose number is not kIndicator2 gets the label of the first indicator.
  const bool second = DecimalValue(tag_) == fdt21::kIndicator2;
  fieldLabel_->setText(ui::ToQt(Msg(second ? msg::kFdtLabelIndicator2 : msg::kFdtLabelIndicator1)));
  valueStatic_->setText(ui::ToQt(Msg(msg::kFdtIndicatorValueLabel)));
  textStatic_->setText(ui::ToQt(Msg(msg::kFdtIndicatorTextLabel)));
  Control<QPushButton>(platform::IDOK)->setText(ui::ToQt(Msg(msg::kOk)));
  Control<QPushButton>(platform::IDCANCEL)->setText(ui::ToQt(Msg(msg::kCancel)));
  // Drops a warning left from an earlier run of the same dialog object.
  guard_->ClearWarning();
  // The edits' textChanged keeps the members as the edits show them.
  valueEdit_->setText(ui::ToQt(value_));
  // Filling the value edit above rewrites value_ alone, so text_ still holds what SetValues
  // stored.
  textEdit_->setText(ui::ToQt(text_));
  valueEdit_->setFocus();
}
