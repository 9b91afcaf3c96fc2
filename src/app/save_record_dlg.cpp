#include "app/save_record_dlg.h"

#include <QLabel>
#include <QPushButton>

#include "app/app_state.h"
#include "db/message_entries.h"
#include "db/message_table.h"
#include "ui/text.h"

CSaveRecordDlg::CSaveRecordDlg(QWidget* parent) : CDialogBase(kTemplate, parent) {
  SetDialogSize(186, 62);
  auto* question = AddControl(kQuestion, new QLabel(this));
  question->setAlignment(Qt::AlignCenter);
  question->setWordWrap(true);
  auto* yes = AddControl(kYes, new QPushButton(this));
  auto* no = AddControl(kNo, new QPushButton(this));
  AddControl(kCancel, new QPushButton(this));
  yes->setDefault(true);
  yes->setAutoDefault(true);
  PlaceControl(kQuestion, 7, 7, 172, 24);
  PlaceControl(kYes, 7, 40, 50, 14);
  PlaceControl(kNo, 68, 40, 50, 14);
  PlaceControl(kCancel, 129, 40, 50, 14);
  connect(yes, &QPushButton::clicked, this, [this] { Answer(kSave); });
  connect(no, &QPushButton::clicked, this, [this] { Answer(kDiscard); });
}

void CSaveRecordDlg::OnInitDialog() {
  result_ = kStay;
  setWindowTitle(ui::ToQt(Msg(msg::kSaveCaption) + " " + recordName_));
  Control<QPushButton>(kYes)->setText(ui::ToQt(Msg(msg::kOk)));
  Control<QPushButton>(kNo)->setText(ui::ToQt(Msg(msg::kNo)));
  Control<QPushButton>(kCancel)->setText(ui::ToQt(Msg(msg::kCancel)));
  Control<QLabel>(kQuestion)->setText(ui::ToQt(Msg(msg::kSaveQuestion)));
  Control<QPushButton>(kCancel)->setEnabled(!Flags().closingAll);
  Control<QPushButton>(kYes)->setFocus();
}

// The result is stored before the dialog ends, so it is ready when the caller gets control back.
void CSaveRecordDlg::Answer(int result) {
  result_ = result;
  EndDialog(result == kSave ? platform::IDYES : platform::IDNO);
}

// Enter on the default button.
void CSaveRecordDlg::OnOK() { Answer(kSave); }

// Cancel, Escape and the close box stay, except while Close All runs.
void CSaveRecordDlg::OnCancel() {
  // Returns without ending the dialog, so it stays open until Yes or No is chosen.
  if (Flags().closingAll) return;
  result_ = kStay;
  EndDialog(platform::IDCANCEL);
}
