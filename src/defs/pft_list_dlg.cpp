/*
 * Turns button clicks, grid signals and filtered keys into changes of the store, and rebuilds the
 * grid only after Check has seen a successful write. The grid is sorted while the store keeps its
 * own order, so a row is tied to its format by the name in column 0, not by its index. Edit, copy
 * and delete act on current_, the highlighted row. The backup is taken on opening, before anything
 * can change, and OnOK or OnCancel settles it.
 */
#include "defs/pft_list_dlg.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "app/help_page.h"
#include "db/message_entries.h"
#include "db/message_table.h"
#include "platform/codepage.h"
#include "ui/grid_data.h"
#include "ui/msflexgrid.h"
#include "ui/text.h"

namespace {

// One table serves the constructor, which creates and places the buttons, and OnInitDialog, which
// sets their captions. A new command button also needs an entry in the constructor's command
// table.
struct ButtonDef {
  int id;
  int caption;
  int y;  // dialog units
};
constexpr ButtonDef kButtons[] = {
    {CPftListDlg::kNew, msg::kPftNewButton, 7},        {CPftListDlg::kEdit, msg::kEditButton, 25},
    {CPftListDlg::kCopy, msg::kCopyButton, 43},     {CPftListDlg::kDelete, msg::kDeleteButton, 61},
    {CPftListDlg::kHelp, msg::kHelpButton, 97},     {platform::IDOK, msg::kOk, 161},
    {platform::IDCANCEL, msg::kCancel, 179},
};

}  // namespace

CPftListDlg::CPftListDlg(QWidget* parent) : CDialogBase(kTemplate, parent) {
  SetDialogSize(300, 200);
  filter_ = AddControl(kFilter, new QLineEdit(this));
  grid_ = AddControl(kGrid, new CMSFlexGrid(this));
  PlaceControl(kFilter, 7, 7, 220, 13);
  PlaceControl(kGrid, 7, 25, 220, 168);
  for (const ButtonDef& b : kButtons) {
    AddControl(b.id, new QPushButton(this));
    PlaceControl(b.id, 236, b.y, 57, 14);
  }
  editDlg_ = new CPftEditDlg(this);

  connect(filter_, &QLineEdit::textChanged, this, [this] { OnFilterChanged(); });
  connect(grid_, &CMSFlexGrid::Click, this, [this] { OnGridClick(); });
  connect(grid_, &CMSFlexGrid::DblClick, this, [this] { OnEdit(); });
  const std::pair<int, void (CPftListDlg::*)()> commands[] = {
      {kNew, &CPftListDlg::OnNew},       {kEdit, &CPftListDlg::OnEdit}, {kCopy, &CPftListDlg::OnCopy},
      {kDelete, &CPftListDlg::OnDelete}, {kHelp, &CPftListDlg::OnHelp},
  };
  for (const auto& [id, handler] : commands)
    connect(Control<QPushButton>(id), &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });

  // The dialog's own keys come before any of its controls sees them.
  installEventFilter(this);
  // The edit dialog is a child too, so it is found along with its controls, but they belong to
  // another window. Leaving them out keeps Tab, Enter and the arrows working there. Widgets
  // created after this loop are not covered.
  for (QWidget* child : findChildren<QWidget*>()) {
    if (child->window() == this) child->installEventFilter(this);
  }
}

void CPftListDlg::OnInitDialog() {
  setWindowTitle(ui::ToQt(Msg(msg::kPftListCaption) + " - " + databaseName_));
  for (const ButtonDef& b : kButtons) Control<QPushButton>(b.id)->setText(ui::ToQt(Msg(b.caption)));

  grid_->SetCols(1);
  grid_->SetFixedCols(0);
  grid_->SetFixedRows(1);
  grid_->SetBackColor(kWhite);
  grid_->SetColWidth(0, kNameWidth);
  grid_->SetRows(1);
  grid_->SetRow(0);
  grid_->SetCol(0);
  grid_->SetText(Msg(msg::kPftNameHeader));
  grid_->SetCellAlignment(CMSFlexGrid::kAlignCenterCenter);
  grid_->SetCellFontBold(true);

  store_.Open();
  if (backup_.Take(store_.Path()) == CPftBackup::Taken::kFailed)
    platform::ShowMessage(Msg(msg::kPftBackupFailed), platform::MB_OK | platform::MB_ICONEXCLAMATION);
  store_.Load();
  FillGrid();
}

// Three formats give four rows, as row 0 is the header. Afterwards row 1 is current, whichever row
// was current before.
void CPftListDlg::FillGrid() {
  const auto& formats = store_.Formats();
  const int n = static_cast<int>(formats.size());
  grid_->SetRows(n + 1);
  for (int i = 0; i < n; ++i) {
    grid_->SetTextMatrix(i + 1, 0, formats[static_cast<std::size_t>(i)].name);
    PaintRow(i + 1, kWhite);
  }
  // Sorting moves the names, so the former row number means nothing now; 0 also tells the handlers
  // that nothing is listed.
  current_ = 0;
  if (n == 0) return;
  grid_->SetRow(1);
  grid_->SetRowSel(n);
  grid_->SetCol(0);
  grid_->SetSort(ui::kSortGenericAscending);
  SetCurrentRow(1);
}

// The grid colours the cell at its own Row and Col, so both are moved and then put back. Rows
// outside the data are ignored, which lets SetCurrentRow pass 0 when nothing was current.
void CPftListDlg::PaintRow(int row, std::uint32_t color) {
  if (row < 1 || row >= grid_->Rows()) return;
  const int oldRow = grid_->Row(), oldCol = grid_->Col();
  grid_->SetRow(row);
  grid_->SetCol(0);
  grid_->SetCellBackColor(color);
  grid_->SetRow(oldRow);
  grid_->SetCol(oldCol);
}

void CPftListDlg::SetCurrentRow(int row) {
  // The old row is whitened first: when row equals current_, the reverse order would wipe out the
  // highlight.
  PaintRow(current_, kWhite);
  current_ = row;
  PaintRow(current_, kCurrentColor);
  grid_->SetRow(current_);
}

bool CPftListDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && TakeKey(static_cast<QKeyEvent*>(event)->key())) return true;
  return CDialogBase::eventFilter(watched, event);
}

// With three formats last is 3, so Down on row 3 goes to 1 and Up on row 1 goes to 3. Tab and the
// arrows are taken even when the list is empty, and Enter edits even when a button has the focus.
// Shift+Tab arrives as Key_Backtab and is passed on.
bool CPftListDlg::TakeKey(int key) {
  const int last = grid_->Rows() - 1;
  switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Down:
      if (current_ > 0) SetCurrentRow(current_ >= last ? 1 : current_ + 1);
      return true;
    case Qt::Key_Up:
      if (current_ > 0) SetCurrentRow(current_ <= 1 ? last : current_ - 1);
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      OnEdit();
      return true;
    default:
      return false;
  }
}

void CPftListDlg::OnFilterChanged() {
  const std::string wanted = platform::LowerWin1252(ui::FromQt(filter_->text()));
  for (int row = 1; row < grid_->Rows(); ++row) {
    // An empty filter matches row 1 and so scrolls back to the top; without a match the grid stays
    // where it is.
    if (platform::LowerWin1252(grid_->TextMatrix(row, 0)).starts_with(wanted)) {
      grid_->SetTopRow(row);
      return;
    }
  }
}

void CPftListDlg::OnGridClick() {
  const int row = grid_->Row();
  if (row >= 1 && row < grid_->Rows()) SetCurrentRow(row);
}

void CPftListDlg::OnNew() {
  editDlg_->SetScript("");
  NameLoop();
}

void CPftListDlg::OnCopy() {
  if (current_ < 1) return;
  const NameScriptPair* pair = store_.Find(grid_->TextMatrix(current_, 0));
  editDlg_->SetScript(pair ? pair->script : std::string());
  NameLoop();
}

void CPftListDlg::NameLoop() {
  for (;;) {
    // The empty name makes the edit dialog's name field writable. The script is not reset here, so
    // what was typed survives from one round to the next.
    editDlg_->SetName("");
    if (platform::GetPrompts().RunDialog(*editDlg_) != platform::IDOK) return;
    const std::string name = editDlg_->Name();
    // A format without a name would be written without field 300 and never listed again.
    if (name.empty()) {
      platform::ShowMessage(Msg(msg::kPftNameEmpty), platform::MB_OK | platform::MB_ICONEXCLAMATION);
      continue;
    }
    bool retype = false;
    for (int row = 1; row < grid_->Rows() && !retype; ++row) {
      // Names are compared exactly, so "Brief" and "brief" count as different. Yes asks for
      // another name; any other answer gives up without adding.
      if (grid_->TextMatrix(row, 0) != name) continue;
      if (platform::ShowMessage(Msg(msg::kPftNameExists), platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
        return;
      retype = true;
    }
    if (retype) continue;
    if (Check(store_.Add(name, editDlg_->Script()))) FillGrid();
    return;
  }
}

void CPftListDlg::OnEdit() {
  if (current_ < 1) return;
  const NameScriptPair* pair = store_.Find(grid_->TextMatrix(current_, 0));
  if (!pair) return;
  editDlg_->SetName(pair->name);
  editDlg_->SetScript(pair->script);
  if (platform::GetPrompts().RunDialog(*editDlg_) != platform::IDOK) return;
  // The name field was read-only during the run, so Name() still names the stored record.
  if (Check(store_.ReplaceScript(editDlg_->Name(), editDlg_->Script()))) FillGrid();
}

void CPftListDlg::OnDelete() {
  if (platform::ShowMessage(Msg(msg::kPftDeleteAsk), platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
    return;
  if (current_ < 1) return;
  if (Check(store_.Remove(grid_->TextMatrix(current_, 0)))) FillGrid();
}

bool CPftListDlg::Check(const CPftStore::Outcome& outcome) {
  switch (outcome.kind) {
    case CPftStore::Outcome::kWritten:
      return true;
    case CPftStore::Outcome::kNotFound:
      platform::ShowMessage(Msg(msg::kPftNotFound), platform::MB_OK | platform::MB_ICONEXCLAMATION);
      return false;
    case CPftStore::Outcome::kRefused:
      platform::ShowMessage(Msg(msg::kPftWriteRefused) + " " + std::to_string(outcome.status),
                            platform::MB_OK | platform::MB_ICONSTOP);
      return false;
  }
  return false;
}

void CPftListDlg::OnHelp() { app::OpenHelpPage(helpPath_); }

void CPftListDlg::OnOK() {
  backup_.Discard();
  store_.Close();
  EndDialog(platform::IDOK);
}

// The store is closed before Restore, so that it no longer holds the database open while the
// copies are put back. The dialog ends even when that fails, after a message.
void CPftListDlg::OnCancel() {
  store_.Close();
  if (!backup_.Restore())
    platform::ShowMessage(Msg(msg::kPftRestoreFailed), platform::MB_OK | platform::MB_ICONSTOP);
  EndDialog(platform::IDCANCEL);
}
