/*
 * Asks whether a record goes to a new record or over an existing one and leaves the answer in
 * target_. SetMode keeps mode_, the two buttons and the MFN box in agreement, and OnOK turns the
 * mode and the typed number into the target. The record count has to be set before OK is pressed,
 * as the MFN is checked against it.
 */
#include "editor/copy_context_dlg.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "db/message_entries.h"
#include "db/message_table.h"
#include "editor/quorvel_view.h"
#include "platform/decimal.h"
#include "ui/text.h"

CCopyContextDlg::CCopyContextDlg(QWidget* parent) : CDialogBase(kTemplate, parent) {
  SetDialogSize(186, 70);
  auto* fresh = AddControl(kNewRecord, new QRadioButton(this));
  auto* replace = AddControl(kReplace, new QRadioButton(this));
  AddControl(kMfn, new QLineEdit(this));
  auto* ok = AddControl(kOk, new QPushButton(QStringLiteral("OK"), this));
  AddControl(kCancel, new QPushButton(QStringLiteral("Cancel"), this));
  ok->setDefault(true);
  PlaceControl(kNewRecord, 7, 7, 172, 12);
  PlaceControl(kReplace, 7, 24, 110, 12);
  PlaceControl(kMfn, 121, 23, 58, 14);
  PlaceControl(kOk, 68, 49, 50, 14);
  PlaceControl(kCancel, 129, 49, 50, 14);
  connect(fresh, &QRadioButton::clicked, this, [this] { SetMode(1); });
  connect(replace, &QRadioButton::clicked, this, [this] { SetMode(2); });
}

// The count is copied now; records added later are not seen unless this is called again.
void CCopyContextDlg::SetView(CQuorvelView& view) { recordCount_ = view.Session().RecordCount(); }

void CCopyContextDlg::OnInitDialog() {
  setWindowTitle(ui::ToQt(Msg(msg::kCopyCaption)));
  Control<QRadioButton>(kNewRecord)->setText(ui::ToQt(Msg(msg::kCopyToNewRecord)));
  Control<QRadioButton>(kReplace)->setText(ui::ToQt(Msg(msg::kCopyOverRecord)));
  Control<QLineEdit>(kMfn)->clear();
  // Reset on each run, so a target from an earlier run cannot be taken for a new answer.
  target_ = -1;
  SetMode(1);
}

void CCopyContextDlg::SetMode(int mode) {
  mode_ = mode;
  Control<QRadioButton>(kNewRecord)->setChecked(mode == 1);
  Control<QRadioButton>(kReplace)->setChecked(mode == 2);
  Control<QLineEdit>(kMfn)->setEnabled(mode == 2);
}

void CCopyContextDlg::OnOK() {
  if (mode_ == 1) {
    target_ = 0;
    EndDialog(platform::IDOK);
    return;
  }
  const std::string typed = ui::FromQt(Control<QLineEdit>(kMfn)->text());
  const int mfn = platform::ReadInt(typed);
  // With 120 records, 1 and 120 pass while 0 and 121 do not; with a count of 0 no MFN is accepted.
  if (mfn < 1 || mfn > recordCount_) return;  // stays open, nothing said
  target_ = mfn;
  EndDialog(platform::IDOK);
}

void CCopyContextDlg::OnCancel() {
  target_ = -1;
  EndDialog(platform::IDCANCEL);
}
