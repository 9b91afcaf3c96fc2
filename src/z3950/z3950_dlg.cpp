/*
 * Runs a window of three linked grids over three record stores: requests, the records retrieved
 * for one of them, and its log. The constructor opens the stores and builds the controls,
 * OnInitDialog adds the captions and first contents, and done() or the destructor closes the
 * stores. Clicking a request takes its number from the current row and refills the other two
 * grids; the buttons likewise act on the current row of their grid, where a number below 1 means
 * there is nothing to act on. The fill methods return false when a listing was refused.
 */
#include "z3950/z3950_dlg.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>

#include "app/worker_flags.h"
#include "db/message_entries.h"
#include "db/message_table.h"
#include "editor/field_list.h"
#include "editor/record_session.h"
#include "editor/record_view_dlg.h"
#include "platform/prompts.h"
#include "ui/msflexgrid.h"
#include "ui/text.h"
#include "ui/wait_cursor.h"
#include "z3950/z_databases.h"
#include "z3950/z_listings.h"
#include "z3950/z_queue_actions.h"
#include "z3950/z_request_grid.h"
#include "z3950/z_search_dlg.h"

namespace {

QString Text(int entry) { return ui::ToQt(Msg(entry)); }

// Column widths in twips: at 96 dpi, 600 is 40 pixels. FillResultGrid indexes the first table by
// column, so it needs an entry for each column the store reports.
constexpr int kResultWidths[] = {600, 1800, 1800, 1500, 1500};
constexpr int kLogWidths[] = {1350, 6500};
constexpr int kLogRowHeight = 400;

QFont BoldArial() {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(14);
  font.setBold(true);
  return font;
}

}  // namespace

CZ3950Dlg::CZ3950Dlg(QWidget* parent) : CDialogBase(kTemplate, parent) {
  // Set until the stores are closed: done() clears it, so the destructor closes them only if the
  // dialog never went through done().
  open_ = true;
  OpenZDatabases(recordStore_, logStore_, requestStore_);
  SetDialogSize(342, 277);
  AddControl(kRequestsLabel, new QLabel(this));
  requests_ = AddControl(kRequests, new CMSFlexGrid(this));
  for (int id : {kNewSearch, kRepeat, kStop, kShowRecord, kInsert, kDelete, kCancel}) AddControl(id, new QPushButton(this));
  AddControl(kResultsLabel, new QLabel(this));
  results_ = AddControl(kResults, new CMSFlexGrid(this));
  AddControl(kLogLabel, new QLabel(this));
  log_ = AddControl(kLog, new CMSFlexGrid(this));
  AddControl(kSize, new QLabel(this))->setFont(BoldArial());

  PlaceControl(kRequestsLabel, 7, 4, 171, 10);
  PlaceControl(kRequests, 8, 15, 328, 56);
  PlaceControl(kNewSearch, 5, 76, 72, 14);
  PlaceControl(kRepeat, 77, 76, 81, 14);
  PlaceControl(kStop, 159, 76, 81, 14);
  PlaceControl(kResultsLabel, 7, 94, 158, 8);
  PlaceControl(kResults, 7, 106, 329, 69);
  PlaceControl(kShowRecord, 39, 180, 86, 14);
  PlaceControl(kInsert, 127, 180, 76, 14);
  PlaceControl(kDelete, 206, 180, 84, 14);
  PlaceControl(kLogLabel, 9, 197, 170, 8);
  PlaceControl(kLog, 7, 207, 329, 48);
  PlaceControl(kSize, 7, 259, 41, 11);
  PlaceControl(kCancel, 285, 259, 50, 14);

  // The buttons have no members of their own and are found again by control id.
  auto button = [this](int id) { return Control<QPushButton>(id); };
  connect(button(kNewSearch), &QPushButton::clicked, this, [this] { OnNewSearch(); });
  connect(button(kRepeat), &QPushButton::clicked, this, [this] { OnRepeatSearch(); });
  connect(button(kStop), &QPushButton::clicked, this, [this] { OnStop(); });
  connect(button(kShowRecord), &QPushButton::clicked, this, [this] { OnShowRecord(); });
  connect(button(kInsert), &QPushButton::clicked, this, [this] { OnInsert(); });
  connect(button(kDelete), &QPushButton::clicked, this, [this] { OnDelete(); });
  connect(requests_, &CMSFlexGrid::Click, this, [this] { OnSearchClick(); });
  connect(results_, &CMSFlexGrid::DblClick, this, [this] { OnShowRecord(); });
}

CZ3950Dlg::~CZ3950Dlg() {
  if (open_) CloseZDatabases(recordStore_, logStore_, requestStore_);
}

void CZ3950Dlg::done(int code) {
  // The stores close before the base class ends the dialog; the flag keeps a second call from
  // closing them again.
  if (open_) CloseZDatabases(recordStore_, logStore_, requestStore_);
  open_ = false;
  CDialogBase::done(code);
}

// The session must be set before the dialog runs, since the title takes the database name from it;
// without one the name part stays empty.
void CZ3950Dlg::OnInitDialog() {
  const std::string name = session_ ? session_->DatabaseName() : std::string();
  setWindowTitle(ui::ToQt(name + " - " + Msg(msg::kZSearchTitle)));
  Control<QLabel>(kRequestsLabel)->setText(Text(msg::kZRequestsLabel));
  Control<QPushButton>(kNewSearch)->setText(Text(msg::kZNewSearchButton));
  Control<QPushButton>(kRepeat)->setText(Text(msg::kZRepeatButton));
  Control<QPushButton>(kStop)->setText(Text(msg::kZStopButton));
  Control<QLabel>(kResultsLabel)->setText(Text(msg::kZResultsLabel));
  Control<QPushButton>(kShowRecord)->setText(QStringLiteral("PFT"));
  Control<QPushButton>(kInsert)->setText(Text(msg::kInsertRecordButton));
  Control<QPushButton>(kDelete)->setText(Text(msg::kDeleteRecordButton));
  Control<QLabel>(kLogLabel)->setText(Text(msg::kZLogLabel));
  Control<QPushButton>(kCancel)->setText(Text(msg::kCloseButton));
  Control<QLabel>(kSize)->setText(ui::ToQt(ZRecordsSizeText()));
  RefreshGrids();
}

void CZ3950Dlg::RefreshGrids() {
  FillSearchGrid();
  // With id 0 both methods just lay out an empty grid and return true, so the log grid is always
  // set up here.
  if (FillResultGrid(0)) FillLogGrid(0);
}

void CZ3950Dlg::FillSearchGrid() { FillZRequestGrid(*requests_, ListZRequests(requestStore_)); }

bool CZ3950Dlg::FillResultGrid(int id) {
  const int cols = CRecordStore::GetResultColumnCount();
  // Cutting down to the heading row drops the records of the request shown before.
  results_->SetRows(1);
  results_->SetCols(cols);
  results_->SetFixedRows(1);
  results_->SetFixedCols(0);
  for (int col = 0; col < cols; ++col) {
    results_->SetTextMatrix(0, col, CRecordStore::GetResultColumnTitle(col));
    results_->SetColWidth(col, kResultWidths[col]);
    results_->SetColAlignment(col, CMSFlexGrid::kAlignLeftCenter);
  }
  if (id < 1) return true;
  const ZResultListing listing = ListZResults(recordStore_, id);
  if (listing.hits > 0)
    Control<QLabel>(kResultsLabel)->setText(ui::ToQt("[" + std::to_string(listing.hits) + "] " + Msg(msg::kZResultsLabel)));
  for (const ZResultRow& result : listing.rows) {
    // The old row count is the index of the row about to be added: with the heading alone it is 1,
    // and the grid grows to 2 rows.
    const int row = results_->Rows();
    results_->SetRows(row + 1);
    results_->SetTextMatrix(row, 0, std::to_string(result.mfn));
    // The record number fills column 0 and is not among the cells, so column 1 takes cells[0].
    // OnShowRecord, OnInsert and OnDelete work from that number.
    for (int col = 1; col < cols; ++col) results_->SetTextMatrix(row, col, result.cells[static_cast<std::size_t>(col - 1)]);
    if (result.inserted) ColourGridRow(*results_, row, kInsertedColour);
  }
  if (listing.refused) platform::ShowMessage(Msg(msg::kZDatabasesBusy));
  return !listing.refused;
}

bool CZ3950Dlg::FillLogGrid(int id) {
  // The log has no heading. The fixed counts go to 0 first so that the row count can drop to 0 as
  // well, which empties the grid.
  log_->SetFixedRows(0);
  log_->SetFixedCols(0);
  log_->SetRows(0);
  log_->SetCols(2);
  for (int col = 0; col < 2; ++col) {
    log_->SetColWidth(col, kLogWidths[col]);
    log_->SetColAlignment(col, CMSFlexGrid::kAlignLeftCenter);
  }
  if (id < 1) return true;
  const ZLogListing listing = ListZLog(logStore_, id);
  for (const ZLogRow& line : listing.rows) {
    const int row = log_->Rows();
    log_->SetRows(row + 1);
    // Makes the new line current, so the last line is the current one when the fill ends.
    log_->SetRow(row);
    log_->SetRowHeight(row, kLogRowHeight);
    log_->SetTextMatrix(row, 0, line.stamp);
    log_->SetTextMatrix(row, 1, line.message);
  }
  if (listing.refused) platform::ShowMessage(Msg(msg::kZDatabasesBusy));
  return !listing.refused;
}

void CZ3950Dlg::OnSearchClick() {
  const int id = CurrentRowNumber(*requests_);
  if (id < 1) return;
  // The results are listed even when the log was refused; each method reports its own refusal.
  FillLogGrid(id);
  FillResultGrid(id);
}

void CZ3950Dlg::OnShowRecord() {
  const int mfn = CurrentRowNumber(*results_);
  if (mfn < 1) return;
  CRecordViewDlg viewer(this);
  {
    ui::WaitCursor wait;
    const CFieldList fields = CFieldList::Parse(ZRecordText(recordStore_, mfn));
    viewer.SetRecord(recordStore_, fields, true);
    viewer.SetFormatSource(session_);
  }
  viewer.DoModal();
  results_->SetSelectionMode(CMSFlexGrid::kSelectionByRow);
}

void CZ3950Dlg::SelectResultRow(int row) {
  // Row 0 is the heading, and rows past the end are ignored too, so callers need not check the
  // range.
  if (row < 1 || row >= results_->Rows()) return;
  // SetRow and SetCol also move the selection end, so the end is set after them. For row 3 of a
  // five-column grid the selection runs from column 1 to column 4.
  results_->SetRow(row);
  results_->SetCol(1);
  results_->SetRowSel(row);
  results_->SetColSel(results_->Cols() - 1);
  results_->setFocus();
}

void CZ3950Dlg::OnInsert() {
  const int row = results_->Row();
  const int mfn = CurrentRowNumber(*results_);
  if (mfn < 1 || !session_) return;
  // The outcome decides between colouring the row, showing the problem text, or a copy-failed
  // warning; any other kind passes without a message. The row is selected again in every case, so
  // the user can carry on from it.
  const ZInsertOutcome outcome = InsertZRecord(recordStore_, mfn, *session_);
  switch (outcome.kind) {
    case ZInsertOutcome::kInserted: ColourGridRow(*results_, row, kInsertedColour); break;
    case ZInsertOutcome::kProblem: platform::ShowMessage(outcome.problem); break;
    case ZInsertOutcome::kCopyFailed: platform::ShowMessage(Msg(msg::kZCopyFailed), platform::MB_ICONEXCLAMATION); break;
    default: break;
  }
  SelectResultRow(row);
}

void CZ3950Dlg::OnDelete() {
  const int row = results_->Row();
  const int mfn = CurrentRowNumber(*results_);
  if (mfn < 1) return;
  // The store comes first: if it refuses, the grid keeps the row and still matches the database.
  if (!DeleteZRecord(recordStore_, mfn)) {
    platform::ShowMessage(Msg(msg::kZDatabasesBusy));
    return;
  }
  // Two rows are the heading and the record just deleted, so the grid goes back to its heading and
  // nothing is left to select.
  if (results_->Rows() <= 2) {
    results_->SetRows(1);
    return;
  }
  results_->RemoveItem(row);
  // The next record has moved up into this index. After deleting row 4 of 5 rows, 4 remain and
  // index 4 is gone, so row 3 is selected.
  SelectResultRow(row < results_->Rows() ? row : row - 1);
}

void CZ3950Dlg::OnNewSearch() {
  CZSearchDlg form(this);
  form.SetSearchStore(requestStore_);
  platform::GetPrompts().RunDialog(form);
  // Reloaded however the form ended, as its result is not looked at.
  FillSearchGrid();
}

void CZ3950Dlg::OnRepeatSearch() {
  const int id = CurrentRowNumber(*requests_);
  if (id < 1) return;
  // A result below 1 means the request was not queued again.
  if (RepeatZRequest(requestStore_, id) < 1) platform::ShowMessage(Msg(msg::kZRequestNotQueued));
  FillSearchGrid();
}

// Raises a flag and returns at once, without waiting for the worker or refreshing the grids.
void CZ3950Dlg::OnStop() { ZStopRequested = true; }
