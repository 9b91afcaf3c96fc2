/*
 * Drives the upkeep window: the buttons and the request grid call handlers that pass the work to
 * one CZMaintenance and show its result in a message box or the count label. The constructor opens
 * the databases and builds the controls; OnInitDialog then sets the texts and fills the grid from
 * the open request store. The row selected in the grid supplies the request id for counting and
 * deleting. The databases are closed once, by done or else by the destructor.
 */
#include "z3950/z_maint_dlg.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>

#include "db/message_entries.h"
#include "db/message_table.h"
#include "platform/prompts.h"
#include "ui/msflexgrid.h"
#include "ui/text.h"
#include "z3950/z_listings.h"
#include "z3950/z_request_grid.h"

namespace {

QString Text(int entry) { return ui::ToQt(Msg(entry)); }

}  // namespace

CZ3950MaintDlg::CZ3950MaintDlg(QWidget* parent) : CDialogBase(kTemplate, parent) {
  work_.Open();
  // Means that a close is still owed, not that every database opened; closing after a partial open
  // is allowed.
  open_ = true;
  SetDialogSize(305, 126);
  requests_ = AddControl(kRequests, new CMSFlexGrid(this));
  for (int id : {kDeleteRequest, kDeleteAll, kReindex, kUnlock, kClose}) AddControl(id, new QPushButton(this));
  auto* count = AddControl(kCount, new QLabel(this));
  QFont bold(QStringLiteral("Arial"));
  bold.setPixelSize(14);
  bold.setBold(true);
  count->setFont(bold);
  PlaceControl(kRequests, 5, 5, 296, 56);
  PlaceControl(kDeleteRequest, 13, 64, 63, 14);
  PlaceControl(kDeleteAll, 77, 64, 70, 14);
  PlaceControl(kReindex, 149, 64, 67, 14);
  PlaceControl(kUnlock, 217, 64, 67, 14);
  PlaceControl(kCount, 101, 90, 168, 11);
  PlaceControl(kClose, 250, 106, 50, 14);
  auto button = [this](int id) { return Control<QPushButton>(id); };
  connect(button(kDeleteRequest), &QPushButton::clicked, this, [this] { OnDeleteSearch(); });
  connect(button(kDeleteAll), &QPushButton::clicked, this, [this] { OnDeleteAll(); });
  connect(button(kReindex), &QPushButton::clicked, this, [this] { OnReindexAll(); });
  connect(button(kUnlock), &QPushButton::clicked, this, [this] { OnUnlockAll(); });
  connect(requests_, &CMSFlexGrid::Click, this, [this] { OnSearchClick(); });
}

// Covers a dialog destroyed without passing through done, which clears open_ after its own close.
CZ3950MaintDlg::~CZ3950MaintDlg() {
  if (open_) work_.Close();
}

void CZ3950MaintDlg::done(int code) {
  if (open_) work_.Close();
  open_ = false;
  CDialogBase::done(code);
}

void CZ3950MaintDlg::OnInitDialog() {
  setWindowTitle(Text(msg::kZMaintenanceTitle));
  Control<QPushButton>(kDeleteRequest)->setText(Text(msg::kZDeleteRequestButton));
  Control<QPushButton>(kDeleteAll)->setText(Text(msg::kZDeleteAllButton));
  Control<QPushButton>(kReindex)->setText(Text(msg::kZReindexButton));
  Control<QPushButton>(kUnlock)->setText(Text(msg::kZUnlockButton));
  Control<QPushButton>(kClose)->setText(Text(msg::kCloseButton));
  Control<QLabel>(kCount)->clear();
  FillSearchGrid();
}

void CZ3950MaintDlg::FillSearchGrid() {
  FillZRequestGrid(*requests_, ListZRequests(work_.Requests()));
  // Row 0 is the heading, so a grid of one row has no request to select.
  if (requests_->Rows() > 1) ReselectRow();
}

// Stretches the selection from column 1 to the last column of the current row, so that a click on
// one cell shows the request as chosen, and gives the focus back to the grid after a button press.
void CZ3950MaintDlg::ReselectRow() {
  const int row = requests_->Row();
  if (row < 1) return;
  requests_->SetCol(1);
  requests_->SetRowSel(row);
  requests_->SetColSel(requests_->Cols() - 1);
  requests_->setFocus();
}

void CZ3950MaintDlg::OnSearchClick() {
  const int id = CurrentRowNumber(*requests_);
  if (id > 0) {
    Control<QLabel>(kCount)->setText(
        ui::ToQt(Msg(msg::kZRecordCount) + " " + std::to_string(work_.CountRecords(id))));
  }
  ReselectRow();
}

void CZ3950MaintDlg::ReportReindex(bool done) {
  if (done) platform::ShowMessage(Msg(msg::kZReindexed), platform::MB_ICONEXCLAMATION);
  else platform::ShowMessage(Msg(msg::kZReindexFailed), platform::MB_ICONSTOP);
}

void CZ3950MaintDlg::OnDeleteSearch() {
  const int id = CurrentRowNumber(*requests_);
  // The grid is not filled again, because the request itself stays queued; only its records and
  // log lines go.
  if (id > 0) ReportReindex(work_.DeleteRequest(id).reindexed);
  ReselectRow();
}

void CZ3950MaintDlg::OnDeleteAll() {
  if (platform::ShowMessage(Msg(msg::kDeleteAllAsk), platform::MB_YESNO | platform::MB_ICONSTOP) != platform::IDYES) return;
  work_.DeleteAll();
  FillSearchGrid();
}

void CZ3950MaintDlg::OnReindexAll() { ReportReindex(work_.ReindexAll()); }

void CZ3950MaintDlg::OnUnlockAll() {
  if (work_.UnlockAll()) platform::ShowMessage(Msg(msg::kZUnlocked), platform::MB_ICONEXCLAMATION);
  else platform::ShowMessage(Msg(msg::kZUnlockFailed), platform::MB_ICONSTOP);
}
