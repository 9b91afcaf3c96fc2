/*
 * Shows one of two edits lying in the same place, plain or masked, and keeps the typed text in a
 * single value. The mode and prompt must be set before OnInitDialog runs, because it reads both to
 * fill the label and choose the edit.
 */
#include "app/prompt_dlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/text.h"

CPromptDlg::CPromptDlg(QWidget* parent) : CDialogBase(kTemplate, parent) {
  setWindowTitle(QString());
  SetDialogSize(306, 100);
  promptText_ = AddControl(kPromptText, new QLabel(this));
  promptText_->setWordWrap(true);
  plainEdit_ = AddControl(kPlainEdit, new QLineEdit(this));
  maskedEdit_ = AddControl(kMaskedEdit, new QLineEdit(this));
  maskedEdit_->setEchoMode(QLineEdit::Password);
  auto* ok = AddControl(platform::IDOK, new QPushButton(QStringLiteral("OK"), this));
  AddControl(platform::IDCANCEL, new QPushButton(QStringLiteral("Cancel"), this));
  ok->setDefault(true);
  PlaceControl(kPromptText, 7, 7, 292, 34);
  PlaceControl(platform::IDOK, 192, 78, 50, 14);
  PlaceControl(platform::IDCANCEL, 249, 78, 50, 14);
  // Both edits feed value_, so GetValue() works whichever one is shown. Until something is typed
  // the value is empty.
  for (QLineEdit* edit : {plainEdit_, maskedEdit_}) {
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { value_ = ui::FromQt(text); });
  }
}

void CPromptDlg::OnInitDialog() {
  promptText_->setText(ui::ToQt(prompt_));
  PlaceControl(kPlainEdit, 62, 45, 237, 25);
  PlaceControl(kMaskedEdit, 62, 45, 237, 25);
  QLineEdit* shown = IsMasked() ? maskedEdit_ : plainEdit_;
  QLineEdit* hidden = IsMasked() ? plainEdit_ : maskedEdit_;
  hidden->hide();
  shown->show();
  shown->setFocus();
}
