#include "defs/fmt_new_sheet_dlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "db/message_entries.h"
#include "db/message_table.h"
#include "defs/fmt_checks.h"
#include "ui/text.h"

CFmtNewSheetDlg::CFmtNewSheetDlg(QWidget* parent) : CDialogBase(kTemplate, parent) {
  SetDialogSize(220, 62);
  AddControl(kNameStatic, new QLabel(this));
  nameEdit_ = AddControl(kNameEdit, new QLineEdit(this));
  auto* ok = AddControl(platform::IDOK, new QPushButton(this));
  AddControl(platform::IDCANCEL, new QPushButton(this));
  ok->setDefault(true);
  PlaceControl(kNameStatic, 7, 7, 206, 10);
  PlaceControl(kNameEdit, 7, 20, 206, 13);
  PlaceControl(platform::IDOK, 106, 41, 50, 14);
  PlaceControl(platform::IDCANCEL, 163, 41, 50, 14);
}

void CFmtNewSheetDlg::OnInitDialog() {
  setWindowTitle(ui::ToQt(Msg(msg::kFmtTitle)));
  Control<QLabel>(kNameStatic)->setText(ui::ToQt(Msg(msg::kFmtNewNameLabel)));
  Control<QPushButton>(platform::IDOK)->setText("OK");
  Control<QPushButton>(platform::IDCANCEL)->setText(ui::ToQt(Msg(msg::kCancel)));
  nameEdit_->clear();
  name_.clear();
  nameEdit_->setFocus();
}

void CFmtNewSheetDlg::OnOK() {
  const std::string name = ui::FromQt(nameEdit_->text());
  if (const int refused = CheckNewName(name, notAllowed_)) {
    platform::ShowMessage(Msg(refused), platform::MB_OK | platform::MB_ICONEXCLAMATION);
    return;
  }
  name_ = name;
  EndDialog(platform::IDOK);
}

void CFmtNewSheetDlg::OnCancel() {
  name_.clear();
  EndDialog(platform::IDCANCEL);
}
