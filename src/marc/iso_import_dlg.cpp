/*
 * Brings MARC records into a database in two stages: a file or pasted text is read into a scratch
 * database, then one or all of the scratch records are inserted into the owner session. OnProcess
 * fills the scratch side through CScratchImporter, and the two insert handlers go through
 * CScratchInsertion. FillGrid shows the page that starts at firstMfn_, and the row handlers find
 * their record again by the MFN in grid column 0. Long runs are bracketed by SetBusy, because
 * Repaint lets events through while they are still working.
 */
#include "marc/iso_import_dlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/config.h"
#include "db/message_entries.h"
#include "db/message_table.h"
#include "editor/record_session.h"
#include "editor/record_view_dlg.h"
#include "editor/view_hooks.h"
#include "marc/gizmo_map.h"
#include "marc/import_source.h"
#include "marc/scratch_importer.h"
#include "marc/scratch_insertion.h"
#include "platform/decimal.h"
#include "ui/msflexgrid.h"
#include "ui/text.h"
#include "ui/wait_cursor.h"

namespace {

// The constructor adds the controls first and then places them from this table, so a new control
// needs an AddControl call as well as a row here.
struct Place {
  int id, x, y, width, height;
};
// Positions in dialog units.
constexpr Place kPlaces[] = {
    {CIsoImportDlg::kPathLabel, 6, 6, 195, 10},     {CIsoImportDlg::kSource, 5, 16, 203, 28},
    {CIsoImportDlg::kBrowse, 212, 16, 33, 10},      {CIsoImportDlg::kClean, 212, 26, 33, 10},
    {CIsoImportDlg::kProcess, 7, 46, 78, 15},       {CIsoImportDlg::kCharacterMap, 103, 55, 141, 10},
    {CIsoImportDlg::kAutonumber, 103, 68, 137, 10}, {CIsoImportDlg::kProgress, 7, 81, 117, 8},
    {CIsoImportDlg::kPrevPage, 215, 82, 18, 10},    {CIsoImportDlg::kNextPage, 233, 82, 18, 10},
    {CIsoImportDlg::kGrid, 7, 92, 243, 76},         {CIsoImportDlg::kNextMfn, 7, 174, 202, 8},
    {CIsoImportDlg::kShowRecord, 23, 190, 51, 16},  {CIsoImportDlg::kInsertThis, 77, 190, 72, 16},
    {CIsoImportDlg::kInsertAll, 153, 190, 72, 16},  {CIsoImportDlg::kDeleteRecord, 51, 209, 71, 16},
    {CIsoImportDlg::kDeleteAll, 125, 209, 67, 16},  {platform::IDCANCEL, 201, 226, 50, 14},
};

// Buttons with a fixed caption (0) or a message table entry.
struct ButtonDef {
  int id;
  // Null selects the message table text, and entry is read only then; with a fixed caption the
  // entry is ignored.
  const char* fixed;
  int entry;
  void (CIsoImportDlg::*handler)();
};
constexpr ButtonDef kButtons[] = {
    {CIsoImportDlg::kBrowse, "...", 0, &CIsoImportDlg::OnBrowse},
    {CIsoImportDlg::kClean, "Clean", 0, &CIsoImportDlg::OnClean},
    {CIsoImportDlg::kProcess, nullptr, msg::kImportProcess, &CIsoImportDlg::OnProcess},
    {CIsoImportDlg::kPrevPage, "<<", 0, &CIsoImportDlg::OnPrevPage},
    {CIsoImportDlg::kNextPage, ">>", 0, &CIsoImportDlg::OnNextPage},
    {CIsoImportDlg::kShowRecord, "PFT", 0, &CIsoImportDlg::OnShowRecord},
    {CIsoImportDlg::kInsertThis, nullptr, msg::kInsertRecordButton, &CIsoImportDlg::OnInsertThis},
    {CIsoImportDlg::kInsertAll, nullptr, msg::kImportInsertAll, &CIsoImportDlg::OnInsertAll},
    {CIsoImportDlg::kDeleteRecord, nullptr, msg::kDeleteRecordButton, &CIsoImportDlg::OnDeleteRecord},
    {CIsoImportDlg::kDeleteAll, nullptr, msg::kImportDeleteAll, &CIsoImportDlg::OnDeleteAll},
};

// A twip is a twentieth of a point, so the MFN column is 30 points wide and the others 75.
constexpr int kMfnWidth = 600;     // twips
constexpr int kColumnWidth = 1500;
// Caps progress painting at about four times a second, so that repainting does not slow down a
// long import.
constexpr auto kRepaintInterval = std::chrono::milliseconds(250);

}  // namespace

CIsoImportDlg::CIsoImportDlg(QWidget* parent) : CDialogBase(kTemplate, parent) {
  SetDialogSize(258, 247);
  AddControl(kPathLabel, new QLabel(this));
  source_ = AddControl(kSource, new QPlainTextEdit(this));
  AddControl(kCharacterMap, new QCheckBox(this));
  AddControl(kAutonumber, new QCheckBox(this));
  AddControl(kProgress, new QLabel(this));
  AddControl(kNextMfn, new QLabel(this));
  grid_ = AddControl(kGrid, new CMSFlexGrid(this));
  for (const ButtonDef& b : kButtons) {
    auto* button = AddControl(b.id, new QPushButton(this));
    // In a QDialog an auto-default button can be pressed by Enter; switching this off keeps Enter
    // from starting an import or a deletion.
    button->setAutoDefault(false);
    // The handler is copied into the lambda, because the loop variable is gone by the time the
    // button is clicked.
    connect(button, &QPushButton::clicked, this, [this, handler = b.handler] { (this->*handler)(); });
  }
  AddControl(platform::IDCANCEL, new QPushButton(this))->setAutoDefault(false);
  for (const Place& p : kPlaces) PlaceControl(p.id, p.x, p.y, p.width, p.height);

  connect(source_, &QPlainTextEdit::textChanged, this, [this] {
    // Text enables Process; emptying the box does not disable it again.
    if (!source_->toPlainText().isEmpty()) Control(kProcess)->setEnabled(true);
  });
  connect(grid_, &CMSFlexGrid::DblClick, this, [this] { OnShowRecord(); });

  // Remembered so that CloseDatabases closes the scratch database only if it was opened.
  open_ = scratch_.Open() >= 0;
}

CIsoImportDlg::~CIsoImportDlg() { CloseDatabases(); }

void CIsoImportDlg::OnInitDialog() {
  firstMfn_ = 1;
  setWindowTitle(ui::ToQt((owner_ ? owner_->DatabaseName() : std::string()) + " - " + Msg(msg::kImportCaption)));
  SetStaticText(kPathLabel, Msg(msg::kImportPathLabel));
  for (const ButtonDef& b : kButtons)
    Control<QPushButton>(b.id)->setText(ui::ToQt(b.fixed ? std::string(b.fixed) : Msg(b.entry)));
  Control<QPushButton>(platform::IDCANCEL)->setText(ui::ToQt(Msg(msg::kCloseButton)));
  Control<QCheckBox>(kCharacterMap)->setText(ui::ToQt(Msg(msg::kImportCharacterMap)));
  Control<QCheckBox>(kAutonumber)->setText(ui::ToQt(Msg(msg::kImportAutonumber)));
  // The column count has to be set before FillGrid, which writes titles and cells by column index.
  grid_->SetCols(CRecordStore::GetResultColumnCount());
  FillGrid();
  Control(kProcess)->setEnabled(false);
  SetStaticText(kProgress, "");
  characterMap_.clear();
  if (const std::string folder = Config().GIZMOD; !folder.empty() && !gizmodOpen_) {
    // Folder and name are joined as they stand, so the setting must end with its path separator:
    // "maps/" gives "maps/gizmod". With no folder set, or when the open fails, the character map
    // stays empty.
    gizmodOpen_ = gizmod_.OpenMaster(folder + "gizmod") >= 0;
    if (gizmodOpen_) characterMap_ = LoadGizmoPairs(gizmod_, GizmoDirection::Import);
  }
  Control<QCheckBox>(kCharacterMap)->setChecked(true);
  Control<QCheckBox>(kAutonumber)->setChecked(true);
}

void CIsoImportDlg::OnOK() {
  // Enter in the dialog does not end it; only Cancel and the close box do.
}

void CIsoImportDlg::OnCancel() {
  // Repaint can deliver a click on the close box in the middle of a run; closing then would take
  // the scratch database away from the importer or insertion still using it.
  if (busy_) return;
  CloseDatabases();
  EndDialog(platform::IDCANCEL);
}

// Clearing the flags makes a second call harmless: OnCancel closes the databases and the
// destructor calls this again.
void CIsoImportDlg::CloseDatabases() {
  if (gizmodOpen_) gizmod_.Close();
  if (open_) scratch_.Close();
  gizmodOpen_ = open_ = false;
}

void CIsoImportDlg::SetStaticText(int id, const std::string& text) {
  Control<QLabel>(id)->setText(ui::ToQt(text));
}

// Calls must come in pairs, true then false. Process has a state of its own (disabled until there
// is text), so it is saved before the controls are disabled and put back last, after the loop has
// enabled everything. Labels are left alone so that progress text is not greyed, and only direct
// children are touched, since Qt disables their descendants with them.
void CIsoImportDlg::SetBusy(bool busy) {
  if (busy) processEnabled_ = Control(kProcess)->isEnabled();
  busy_ = busy;
  for (QWidget* child : findChildren<QWidget*>()) {
    if (child->parentWidget() == this && !qobject_cast<QLabel*>(child)) child->setEnabled(!busy);
  }
  if (!busy) Control(kProcess)->setEnabled(processEnabled_);
}

void CIsoImportDlg::Repaint() {
  // Every control is disabled, so the events let through are paints and the like.
  QApplication::processEvents();
}

// The chosen path goes into the same box that takes pasted records; OnProcess later tells the two
// apart by classifying the text.
void CIsoImportDlg::OnBrowse() {
  platform::FileDialogRequest request;
  request.filter = kFileFilter;
  const std::optional<std::string> path = platform::GetPrompts().FileDialog(request);
  if (!path) return;
  filePath_ = *path;
  source_->setPlainText(ui::ToQt(*path));
  Control(kProcess)->setEnabled(true);
}

void CIsoImportDlg::OnClean() { source_->clear(); }

void CIsoImportDlg::OnProcess() {
  if (busy_) return;
  const std::string text = ui::FromQt(source_->toPlainText());
  const ImportSource kind = ClassifyImportSource(text);
  if (kind != ImportSource::Empty) {
    // A null map is how the importer is told that the character map box is unchecked.
    CScratchImporter importer(scratch_, Control<QCheckBox>(kCharacterMap)->isChecked() ? &characterMap_ : nullptr);
    const std::string recordsRead = Msg(msg::kImportRecordsRead);
    importer.SetProgress(
        [&](const ImportCounts& counts) {
          SetStaticText(kProgress, ImportStatusText(counts, recordsRead));
          Repaint();
        },
        kRepaintInterval);
    SetBusy(true);
    bool opened = true;
    if (kind == ImportSource::PastedRecords)
      importer.ImportPasted(text);
    else
      opened = importer.ImportFile(text);
    // The controls come back before a failure is reported. A file that did not open returns
    // without refilling the grid, while an empty box falls through to FillGrid and simply
    // refreshes the listing.
    SetBusy(false);
    if (!opened) {
      platform::ShowMessage("File could not be opened ");
      return;
    }
  }
  FillGrid();
}

void CIsoImportDlg::OnPrevPage() {
  // firstMfn_ starts at 1 and moves by whole pages, so on the first page it is not above the page
  // size and the step back is refused.
  if (firstMfn_ <= CScratchDatabase::kPageSize) return;
  firstMfn_ -= CScratchDatabase::kPageSize;
  FillGrid();
}

void CIsoImportDlg::OnNextPage() {
  // Moves on only if the next page would hold at least one MFN. With a page size of 10 and
  // firstMfn_ 1, a last MFN of 10 stays (10 < 11) and 11 moves on.
  if (scratch_.LastMfn() < firstMfn_ + CScratchDatabase::kPageSize) return;
  firstMfn_ += CScratchDatabase::kPageSize;
  FillGrid();
}

// Returns 0 when no record row is current; row 0 holds the titles. Callers treat anything below 1
// as nothing to do.
int CIsoImportDlg::CurrentMfn() const {
  const int row = grid_->Row();
  if (row < 1 || row >= grid_->Rows()) return 0;
  return platform::ReadInt(grid_->TextMatrix(row, 0));
}

void CIsoImportDlg::OnShowRecord() {
  const int mfn = CurrentMfn();
  if (mfn < 1) return;
  CFieldList fields;
  if (!scratch_.ReadFields(mfn, fields)) return;
  CRecordViewDlg viewer(this);
  viewer.SetRecord(scratch_.Store(), fields, true);
  viewer.SetFormatSource(owner_);
  ui::WaitCursor wait;
  viewer.DoModal();
}

void CIsoImportDlg::OnInsertThis() {
  const int row = grid_->Row();
  const int mfn = CurrentMfn();
  if (mfn < 1 || !owner_) return;
  CScratchInsertion insertion(scratch_, *owner_);
  const InsertResult result =
      insertion.InsertOne(mfn, false, Control<QCheckBox>(kAutonumber)->isChecked());
  if (result.kind == InsertResult::Kind::Inserted)
    PaintRow(row, kInsertedColour);
  else if (!result.text.empty())
    platform::ShowMessage(result.text);
  // Starting at column 1 leaves the MFN cell out of the selected range; OnDeleteRecord selects
  // from column 0.
  SelectRow(row, 1);
}

void CIsoImportDlg::OnInsertAll() {
  if (!owner_ || busy_) return;
  CScratchInsertion insertion(scratch_, *owner_);
  SetBusy(true);
  auto lastPaint = std::chrono::steady_clock::now();
  insertion.InsertAll(Control<QCheckBox>(kAutonumber)->isChecked(), [&](int mfn, const InsertResult& result) {
    // A result's text is shown as it arrives, so the run waits at each such message until it is
    // answered.
    if (!result.text.empty()) platform::ShowMessage("MFN:" + std::to_string(mfn) + " " + result.text);
    SetStaticText(kNextMfn, std::to_string(mfn) + " Records Imported");
    if (const auto now = std::chrono::steady_clock::now(); now - lastPaint >= kRepaintInterval) {
      lastPaint = now;
      Repaint();
    }
  });
  SetBusy(false);
  // Replaces the running count in the kNextMfn label and recolours the rows from their stored
  // copied flag.
  FillGrid();
}

void CIsoImportDlg::OnDeleteRecord() {
  const int row = grid_->Row();
  const int mfn = CurrentMfn();
  if (mfn < 1) return;
  if (!scratch_.MarkDeleted(mfn)) {
    platform::ShowMessage("Scratch record " + std::to_string(mfn) + " could not be deleted.");
    return;
  }
  // With the title row and at most one record row left, the page is read again instead of removing
  // its last record row.
  if (grid_->Rows() <= 2) {
    FillGrid();
    return;
  }
  grid_->RemoveItem(row);
  // The following record has moved up into the same row number. If the last row was removed, the
  // one before it is selected: with 5 rows, removing row 4 leaves 4, so row 3 is taken.
  SelectRow(row < grid_->Rows() ? row : row - 1, 0);
}

void CIsoImportDlg::OnDeleteAll() {
  if (platform::ShowMessage(Msg(msg::kDeleteAllAsk), platform::MB_YESNO | platform::MB_ICONSTOP) !=
      platform::IDYES)
    return;
  if (scratch_.Recreate() < 0)
    platform::ShowMessage("The scratch database " + CScratchDatabase::Path() + " could not be emptied.");
  // The listing starts again at the first record, so records imported next are shown.
  firstMfn_ = 1;
  // Also runs when emptying failed, so the grid shows what the scratch database then holds.
  FillGrid();
}

void CIsoImportDlg::FillGrid() {
  grid_->Clear();
  grid_->SetRows(1);
  for (int col = 0; col < CRecordStore::GetResultColumnCount(); ++col) {
    grid_->SetTextMatrix(0, col, CRecordStore::GetResultColumnTitle(col));
    grid_->SetColWidth(col, col == 0 ? kMfnWidth : kColumnWidth);
  }
  // With a last MFN of 12 the label reads "13 nxt mfn"; an empty database whose last MFN is 0
  // gives 1.
  SetStaticText(kNextMfn, std::to_string(scratch_.LastMfn() + 1) + " nxt mfn");
  const std::vector<ScratchRow> rows = scratch_.Page(firstMfn_);
  grid_->SetRows(static_cast<int>(rows.size()) + 1);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    grid_->SetTextMatrix(row, 0, std::to_string(rows[i].mfn));
    // Column 0 is the MFN, so the four cells of a row are shifted by one: cells[0] goes to column
    // 1 and cells[3] to column 4.
    for (int col = 1; col <= 4; ++col) grid_->SetTextMatrix(row, col, rows[i].cells[static_cast<std::size_t>(col - 1)]);
    PaintRow(row, rows[i].copied ? kInsertedColour : grid_->BackColor());
  }
}

// Alignment and colour are set on the grid's current cell, so the cell is walked along the row and
// the old position restored afterwards. The title row and rows outside the grid are ignored.
void CIsoImportDlg::PaintRow(int row, std::uint32_t colour) {
  if (row < 1 || row >= grid_->Rows()) return;
  const int oldRow = grid_->Row(), oldCol = grid_->Col();
  grid_->SetRow(row);
  for (int col = 0; col < grid_->Cols(); ++col) {
    grid_->SetCol(col);
    grid_->SetCellAlignment(CMSFlexGrid::kAlignLeftCenter);
    grid_->SetCellBackColor(colour);
  }
  grid_->SetRow(oldRow);
  grid_->SetCol(oldCol);
}

void CIsoImportDlg::SelectRow(int row, int fromCol) {
  if (row < 1 || row >= grid_->Rows()) return;
  // The starting cell is set before the far end, because in a FlexGrid setting Row or Col
  // collapses the selection to that cell.
  grid_->SetRow(row);
  grid_->SetCol(fromCol);
  grid_->SetRowSel(row);
  grid_->SetColSel(grid_->Cols() - 1);
  grid_->setFocus();
}

void InstallMarcImport() {
  ViewHooks().importMarc = [](CRecordSession& session, QWidget* parent) {
    CIsoImportDlg dialog(parent);
    // Must precede RunDialog: OnInitDialog takes the database name in the caption from the owner,
    // and without an owner the insert handlers do nothing.
    dialog.SetOwnerView(session);
    platform::GetPrompts().RunDialog(dialog);
  };
}
