/*
 * Shows one print format and keeps name_ and script_ in step with its two edits. The caller sets
 * both members before a run, OnInitDialog copies them into the widgets, the handlers connected in
 * the constructor carry later edits back, and the caller reads the members afterwards. Line ends
 * become LF on the way in and CR LF on the way out.
 */
#include "defs/pft_edit_dlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "db/message_entries.h"
#include "db/message_table.h"
#include "ui/text.h"

namespace {

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  // The search resumes behind the inserted text, so the LF inside a new CR LF is not found again
  // and the loop ends. from must not be empty, as an empty string matches at every position.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

CPftEditDlg::CPftEditDlg(QWidget* parent) : CDialogBase(kTemplate, parent) {
  SetDialogSize(320, 220);
  nameLabel_ = AddControl(kNameLabel, new QLabel(this));
  nameEdit_ = AddControl(kNameEdit, new QLineEdit(this));
  scriptLabel_ = AddControl(kScriptLabel, new QLabel(this));
  scriptEdit_ = AddControl(kScriptEdit, new QPlainTextEdit(this));
  scriptEdit_->setTabChangesFocus(true);
  scriptEdit_->setLineWrapMode(QPlainTextEdit::NoWrap);
  auto* ok = AddControl(platform::IDOK, new QPushButton(this));
  AddControl(platform::IDCANCEL, new QPushButton(this));
  ok->setDefault(true);
  PlaceControl(kNameLabel, 7, 9, 60, 10);
  PlaceControl(kNameEdit, 70, 7, 243, 13);
  PlaceControl(kScriptLabel, 7, 26, 120, 10);
  PlaceControl(kScriptEdit, 7, 38, 306, 153);
  PlaceControl(platform::IDOK, 206, 199, 50, 14);
  PlaceControl(platform::IDCANCEL, 263, 199, 50, 14);
  connect(nameEdit_, &QLineEdit::textChanged, this, [this](const QString& text) {
    name_ = ui::FromQt(text);
    changed_ = true;
  });
  connect(scriptEdit_, &QPlainTextEdit::textChanged, this, [this] {
    script_ = ReplaceAll(ui::FromQt(scriptEdit_->toPlainText()), "\n", "\r\n");
    changed_ = true;
  });
}

void CPftEditDlg::OnInitDialog() {
  setWindowTitle(ui::ToQt(Msg(msg::kPftEditCaption)));
  nameLabel_->setText(ui::ToQt(Msg(msg::kPftNameLabel)));
  scriptLabel_->setText(ui::ToQt(Msg(msg::kPftScriptLabel)));
  Control<QPushButton>(platform::IDOK)->setText(ui::ToQt(Msg(msg::kOk)));
  Control<QPushButton>(platform::IDCANCEL)->setText(ui::ToQt(Msg(msg::kCancel)));
  {
    // The texts given are shown without counting as changes.
    const QSignalBlocker nameBlock(nameEdit_);
    // Without the blockers the handlers would write the widgets' text back over name_ and script_,
    // and clearing changed_ below would not undo that.
    const QSignalBlocker scriptBlock(scriptEdit_);
    nameEdit_->setText(ui::ToQt(name_));
    scriptEdit_->setPlainText(ui::ToQt(ReplaceAll(script_, "\r\n", "\n")));
  }
  // An empty name_ is how a caller asks for a new name; a filled one locks the field.
  nameEdit_->setReadOnly(!name_.empty());
  changed_ = false;
  if (name_.empty()) {
    nameEdit_->setFocus();
  } else {
    scriptEdit_->setFocus();
  }
}
