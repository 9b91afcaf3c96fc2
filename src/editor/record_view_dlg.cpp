#include "editor/record_view_dlg.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>

#include "db/codepage_conversion.h"
#include "db/message_entries.h"
#include "db/message_table.h"
#include "editor/record_session.h"
#include "editor/sorted_combo.h"
#include "editor/view_hooks.h"
#include "ui/text.h"

namespace {

// Tags end in this column of a field-list line.
constexpr std::size_t kTagColumn = 5;

}  // namespace

CRecordViewDlg::CRecordViewDlg(QWidget* parent) : CDialogBase(kTemplate, parent) {
  SetDialogSize(420, 300);
  formats_ = AddControl(kFormats, new CSortedCombo(this));
  text_ = AddControl(kText, new QPlainTextEdit(this));
  text_->setReadOnly(true);
  text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // A fixed-pitch font keeps the tags of the field list aligned.
  text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  auto* close = AddControl(kClose, new QPushButton(this));
  auto* hidden = AddControl(kHidden, new QPushButton(this));
  close->setDefault(true);
  hidden->hide();
  PlaceControl(kFormats, 7, 7, 150, 14);
  PlaceControl(kText, 7, 26, 406, 248);
  PlaceControl(kHidden, 306, 280, 50, 14);
  PlaceControl(kClose, 363, 280, 50, 14);
  connect(formats_, &QComboBox::activated, this, [this](int) { OnSelchangeFormat(); });
}

void CRecordViewDlg::SetRecord(CTyxoDatabase db, const CFieldList& fields, bool formatsOffered) {
  db_ = std::move(db);
  fields_ = fields;
  formatsOffered_ = formatsOffered;
}

int CRecordViewDlg::DoModal() { return platform::GetPrompts().RunDialog(*this); }

void CRecordViewDlg::OnInitDialog() {
  QPalette palette = text_->palette();
  palette.setColor(QPalette::Base, Qt::white);
  text_->setPalette(palette);
  Control<QPushButton>(kClose)->setText(ui::ToQt(Msg(msg::kClose)));
  Control<QPushButton>(kHidden)->setText(ui::ToQt(Msg(msg::kCancel)));
  setWindowTitle(ui::ToQt(Msg(msg::kRecordViewerTitle)));
  if (formatsOffered_) {
    FillFormatList();
    formats_->show();
  } else {
    formats_->hide();
  }
  ShowAllFields();
}

void CRecordViewDlg::FillFormatList() {
  formats_->ResetContent();
  std::vector<std::string> names;
  if (formatSource_) {
    // The session keeps "-All-" first from the viewer's first opening on.
    std::vector<std::string>& offered = formatSource_->OfferedFormats();
    if (offered.empty() || offered.front() != kAllFields) offered.insert(offered.begin(), kAllFields);
    names.assign(offered.begin() + 1, offered.end());
  }
  // The names sorted, with "-All-" above them all.
  for (const std::string& name : names) formats_->AddString(name);
  formats_->insertItem(0, ui::ToQt(kAllFields));
  formats_->SetCurSel(0);
}

std::string CRecordViewDlg::FieldListText(const CFieldList& fields) {
  std::string text;
  for (const FieldEntry& entry : fields) {
    if (entry.tag.size() < kTagColumn) text.append(kTagColumn - entry.tag.size(), ' ');
    text += entry.tag + ":   " + entry.content + "\r\n";
  }
  return text;
}

void CRecordViewDlg::ShowAllFields() { ShowText(ConvertDbToWindows(FieldListText(fields_))); }

void CRecordViewDlg::OnSelchangeFormat() {
  const int index = formats_->GetCurSel();
  if (index < 0) return;
  if (index == 0) {
    ShowAllFields();
    return;
  }
  if (!formatSource_) return;
  const std::string path = "@" + formatSource_->DatabaseFolder() + "quorvel\\" + formats_->GetLBText(index) + ".pft";
  if (db_.SetFormat(path) != 0) return;
  std::string out;
  db_.FormatToString(0, out);
  ShowText(ConvertDbToWindows(out));
}

void CRecordViewDlg::ShowText(const std::string& windowsText) {
  shownText_ = windowsText;
  QString shown = ui::ToQt(windowsText);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text_->setPlainText(shown);
}

void InstallRecordViewer() {
  ViewHooks().viewFullRecord = [](CRecordSession& session, QWidget* parent, const std::string& taggedText) {
    CRecordViewDlg viewer(parent);
    viewer.SetRecord(session.Database(), CFieldList::Parse(taggedText), true);
    viewer.SetFormatSource(&session);
    viewer.DoModal();
  };
}
