#include "defs/fmt_line_dlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "db/fmt21_record.h"
#include "db/message_entries.h"
#include "db/message_table.h"
#include "defs/fmt_checks.h"
#include "ui/text.h"

namespace {

struct Row {
  int edit;
  int label;
  int caption;
  int y;  // dialog units
};
constexpr Row kRows[] = {
    {CFmtLineDlg::kLabelEdit, CFmtLineDlg::kLabelStatic, msg::kFmtLabelLabel, 27},
    {CFmtLineDlg::kDefaultEdit, CFmtLineDlg::kDefaultStatic, msg::kFmtDefaultLabel, 63},
    {CFmtLineDlg::kHelpEdit, CFmtLineDlg::kHelpStatic, msg::kFmtHelpLabel, 81},
    {CFmtLineDlg::kValidationEdit, CFmtLineDlg::kValidationStatic, msg::kFmtLineValidationLabel, 99},
};

}  // namespace

CFmtLineDlg::CFmtLineDlg(QWidget* parent) : CDialogBase(kTemplate, parent) {
  SetDialogSize(330, 140);
  keyEdit_ = AddControl(kKeyEdit, new QLineEdit(this));
  keyEdit_->setReadOnly(true);
  PlaceControl(kKeyEdit, 7, 7, 316, 13);
  std::string* members[] = {&label_, &defaultContent_, &help_, &validation_};
  for (std::size_t i = 0; i < std::size(kRows); ++i) {
    AddControl(kRows[i].label, new QLabel(this));
    PlaceControl(kRows[i].label, 7, kRows[i].y + 2, 80, 10);
    AddEdit(kRows[i].edit, members[i]);
    PlaceControl(kRows[i].edit, 90, kRows[i].y, 233, 13);
  }
  mandatoryCheck_ = AddControl(kMandatoryCheck, new QCheckBox(this));
  PlaceControl(kMandatoryCheck, 90, 45, 150, 12);
  connect(mandatoryCheck_, &QCheckBox::toggled, this, [this](bool on) {
    mandatory_ = on;
    changed_ = true;
  });
  auto* ok = AddControl(platform::IDOK, new QPushButton(this));
  AddControl(platform::IDCANCEL, new QPushButton(this));
  ok->setDefault(true);
  PlaceControl(platform::IDOK, 216, 120, 50, 14);
  PlaceControl(platform::IDCANCEL, 273, 120, 50, 14);
}

QLineEdit* CFmtLineDlg::AddEdit(int id, std::string* member) {
  auto* edit = AddControl(id, new QLineEdit(this));
  connect(edit, &QLineEdit::textChanged, this, [this, member](const QString& text) {
    *member = ui::FromQt(text);
    changed_ = true;
  });
  return edit;
}

void CFmtLineDlg::SetKey(const std::string& key) {
  const std::size_t end = key.find_last_not_of(' ');
  key_ = end == std::string::npos ? std::string() : key.substr(0, end + 1);
}

void CFmtLineDlg::SetDefaultContent(const std::string& stored) { defaultContent_ = UnescapeCarets(stored); }
std::string CFmtLineDlg::DefaultContent() const { return EscapeCarets(defaultContent_); }
void CFmtLineDlg::SetHelp(const std::string& stored) { help_ = UnescapeCarets(stored); }
std::string CFmtLineDlg::Help() const { return EscapeCarets(help_); }

void CFmtLineDlg::OnInitDialog() {
  setWindowTitle(ui::ToQt(Msg(msg::kFmtLineTitle)));
  for (const Row& row : kRows) Control<QLabel>(row.label)->setText(ui::ToQt(Msg(row.caption)));
  mandatoryCheck_->setText(ui::ToQt(Msg(msg::kFmtMandatoryLabel)));
  Control<QPushButton>(platform::IDOK)->setText("OK");
  Control<QPushButton>(platform::IDCANCEL)->setText(ui::ToQt(Msg(msg::kCancel)));
  const std::string* values[] = {&label_, &defaultContent_, &help_, &validation_};
  for (std::size_t i = 0; i < std::size(kRows); ++i) {
    // The values given are shown without counting as changes.
    auto* edit = Control<QLineEdit>(kRows[i].edit);
    const QSignalBlocker quiet(edit);
    edit->setText(ui::ToQt(*values[i]));
  }
  {
    const QSignalBlocker quiet(mandatoryCheck_);
    mandatoryCheck_->setChecked(mandatory_);
  }
  keyEdit_->setText(ui::ToQt(key_));
  changed_ = false;
  Control<QLineEdit>(kLabelEdit)->setFocus();
}

void CFmtLineDlg::OnOK() {
  if (const int refused = CheckLineTexts(label_, validation_)) {
    platform::ShowMessage(Msg(refused), platform::MB_OK | platform::MB_ICONEXCLAMATION);
    return;
  }
  EndDialog(platform::IDOK);
}
