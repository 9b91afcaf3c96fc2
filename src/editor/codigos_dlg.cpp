/*
 * Shows a CodeListPicker in a grid and a list box and turns the user's clicks, keys and typing
 * into calls on it. The picker holds the rows and the choice; the widgets are refilled from it
 * after a sort or a change of the choice, so grid rows and list positions can be passed straight
 * back to it. The dialog itself keeps only remembered_, the highlighted grid row. SetCodes must
 * run before DoModal, because OnInitDialog fills the grid from the picker, and GetSelected reads
 * the choice after the dialog has closed.
 */
#include "editor/codigos_dlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "db/message_entries.h"
#include "db/message_table.h"
#include "ui/msflexgrid.h"
#include "ui/text.h"
#include "ui/wait_cursor.h"

namespace {

// Colours are laid out as 0xBBGGRR, so 0x0000FF is red and kHighlight, full green and red with
// slightly less blue, is a pale yellow.
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kHighlight = 0xE9FFFF;
constexpr std::uint32_t kCodeColour = 0x0000FF;         // red
constexpr std::uint32_t kDescriptionColour = 0xFF0000;  // blue
constexpr int kCodeWidth = 500;                         // twips
constexpr int kDescriptionWidth = 3400;
constexpr int kSortNoCaseAscending = 5;

}  // namespace

CCodigosDlg::CCodigosDlg(QWidget* parent) : CDialogBase(kTemplate, parent) {
  SetDialogSize(400, 236);
  AddControl(kChooseLabel, new QLabel(this));
  grid_ = AddControl(kGrid, new CMSFlexGrid(this));
  AddControl(kFindCodeLabel, new QLabel(this));
  findCode_ = AddControl(kFindCode, new QLineEdit(this));
  AddControl(kFindDescriptionLabel, new QLabel(this));
  findDescription_ = AddControl(kFindDescription, new QLineEdit(this));
  byCode_ = AddControl(kSortByCode, new QRadioButton(this));
  byDescription_ = AddControl(kSortByDescription, new QRadioButton(this));
  AddControl(kAdd, new QPushButton(">", this));
  AddControl(kRemove, new QPushButton("<", this));
  AddControl(kRemoveAll, new QPushButton("<<", this));
  chosen_ = AddControl(kChosenList, new QListWidget(this));
  chosen_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  auto* ok = AddControl(platform::IDOK, new QPushButton(this));
  AddControl(platform::IDCANCEL, new QPushButton(this));
  ok->setDefault(true);

  PlaceControl(kChooseLabel, 7, 5, 200, 9);
  PlaceControl(kGrid, 7, 16, 200, 170);
  PlaceControl(kFindCodeLabel, 7, 192, 60, 9);
  PlaceControl(kFindCode, 70, 190, 40, 13);
  PlaceControl(kFindDescriptionLabel, 7, 210, 60, 9);
  PlaceControl(kFindDescription, 70, 208, 137, 13);
  PlaceControl(kSortByCode, 215, 16, 80, 10);
  PlaceControl(kSortByDescription, 300, 16, 90, 10);
  PlaceControl(kAdd, 215, 60, 24, 14);
  PlaceControl(kRemove, 215, 80, 24, 14);
  PlaceControl(kRemoveAll, 215, 100, 24, 14);
  PlaceControl(kChosenList, 245, 32, 148, 154);
  PlaceControl(platform::IDOK, 285, 214, 50, 14);
  PlaceControl(platform::IDCANCEL, 343, 214, 50, 14);

  grid_->SetCols(2);
  grid_->SetFixedCols(0);
  grid_->SetFixedRows(1);
  connect(grid_, &CMSFlexGrid::Click, this, [this] { OnClickGrid(); });
  connect(grid_, &CMSFlexGrid::DblClick, this, [this] { OnDblClickGrid(); });
  connect(grid_, &CMSFlexGrid::KeyPress, this, [this](short*) { OnKeyPressGrid(); });
  connect(findCode_, &QLineEdit::textChanged, this, [this] { OnFindCodeChanged(); });
  connect(findDescription_, &QLineEdit::textChanged, this, [this] { OnFindDescriptionChanged(); });
  // The clicked signal comes from the user's action and not from setChecked, so OnInitDialog can
  // preset the buttons without setting off a sort.
  connect(byCode_, &QRadioButton::clicked, this, [this] { OnSort(CodeListPicker::Column::Code); });
  connect(byDescription_, &QRadioButton::clicked, this, [this] { OnSort(CodeListPicker::Column::Description); });
  connect(Control<QPushButton>(kAdd), &QPushButton::clicked, this, [this] { OnAdd(); });
  connect(Control<QPushButton>(kRemove), &QPushButton::clicked, this, [this] { OnRemove(); });
  connect(Control<QPushButton>(kRemoveAll), &QPushButton::clicked, this, [this] { OnRemoveAll(); });
}

void CCodigosDlg::SetCodes(const std::vector<std::string>& entries, const std::string& caption, bool multiple) {
  picker_.SetCodes(entries, multiple);
  caption_ = caption;
}

void CCodigosDlg::GetSelected(std::vector<std::string>& out) const {
  // Appends without clearing, so codes the caller already holds in out stay in front.
  out.insert(out.end(), picker_.Chosen().begin(), picker_.Chosen().end());
}

int CCodigosDlg::DoModal() { return platform::GetPrompts().RunDialog(*this); }

void CCodigosDlg::OnInitDialog() {
  ui::WaitCursor wait;
  Control<QLabel>(kChooseLabel)->setText(ui::ToQt(Msg(msg::kCodesChooseLabel)));
  byCode_->setText(ui::ToQt(Msg(msg::kSortByCode)));
  byDescription_->setText(ui::ToQt(Msg(msg::kDescriptionHeader)));
  Control<QPushButton>(platform::IDOK)->setText(ui::ToQt(Msg(msg::kOk)));
  Control<QPushButton>(platform::IDCANCEL)->setText(ui::ToQt(Msg(msg::kCancel)));
  Control<QLabel>(kFindCodeLabel)->setText(ui::ToQt(Msg(msg::kFindCodeLabel)));
  Control<QLabel>(kFindDescriptionLabel)->setText(ui::ToQt(Msg(msg::kFindDescriptionLabel)));
  setWindowTitle(ui::ToQt(caption_));

  grid_->SetColWidth(0, kCodeWidth);
  grid_->SetColWidth(1, kDescriptionWidth);
  byDescription_->setChecked(true);
  byCode_->setChecked(false);
  // Sorted again here so that the rows agree with the button just checked, even if the dialog runs
  // a second time after a sort by code.
  picker_.Sort(CodeListPicker::Column::Description);
  FillGrid();
  // Drops any choice left from an earlier run; the rows themselves stay.
  picker_.RemoveAll();
  ShowChosenList(-1);
  findDescription_->setFocus(Qt::OtherFocusReason);
}

void CCodigosDlg::FillGrid() {
  grid_->SetRedraw(false);
  // One row more than the picker holds, for the header; with no entries the grid has the header
  // alone.
  grid_->SetRows(picker_.GridRowCount());
  grid_->SetTextMatrix(0, 0, Msg(msg::kCodeHeader));
  grid_->SetTextMatrix(0, 1, Msg(msg::kDescriptionHeader));
  grid_->SetRow(0);
  grid_->SetCol(0);
  grid_->SetCellAlignment(CMSFlexGrid::kAlignCenterCenter);
  const std::vector<CodeListPicker::Row>& rows = picker_.Rows();
  for (size_t i = 0; i < rows.size(); ++i) {
    const int r = static_cast<int>(i) + 1;
    grid_->SetTextMatrix(r, 0, rows[i].code);
    grid_->SetTextMatrix(r, 1, rows[i].description);
    // Alignment and colours apply to the current cell, so row and column are set before each of
    // them, unlike the texts, which name their cell.
    grid_->SetRow(r);
    grid_->SetCol(0);
    grid_->SetCellAlignment(CMSFlexGrid::kAlignCenterCenter);
    grid_->SetCellForeColor(kCodeColour);
    grid_->SetCellBackColor(kWhite);
    grid_->SetCol(1);
    grid_->SetCellForeColor(kDescriptionColour);
    grid_->SetCellBackColor(kWhite);
  }
  grid_->SetTopRow(1);
  // Every data row has just been painted white, so no highlight is left to clear; this is also why
  // Highlight below is called with clearOld false.
  remembered_ = 0;
  if (rows.empty()) {
    grid_->SetRow(0);
  } else {
    // The first data row becomes current, so OK pressed at once takes it. With no rows the header
    // stays current and OK takes nothing.
    grid_->SetRow(1);
    Highlight(1, false);
  }
  grid_->SetCol(0);
  grid_->SetRedraw(true);
}

void CCodigosDlg::SetRowBack(int row, std::uint32_t color) {
  // Row 0 means no highlight in remembered_, so clearing it before anything was highlighted does
  // nothing and the header is never coloured.
  if (row < 1 || row >= grid_->Rows()) return;
  // Colouring moves the current cell, and OnAdd and OnOK read the current row to know what to
  // take, so it is put back afterwards.
  const int oldRow = grid_->Row(), oldCol = grid_->Col();
  for (int c = 0; c < 2; ++c) {
    grid_->SetRow(row);
    grid_->SetCol(c);
    grid_->SetCellBackColor(color);
  }
  grid_->SetRow(oldRow);
  grid_->SetCol(oldCol);
}

void CCodigosDlg::Highlight(int row, bool clearOld) {
  // The old row is cleared before the new one is coloured; when both are the same row, the
  // opposite order would leave it white.
  if (clearOld) SetRowBack(remembered_, kWhite);
  SetRowBack(row, kHighlight);
  // A header or out-of-range row is not remembered, so remembered_ always names a data row or 0.
  if (row >= 1 && row < grid_->Rows()) remembered_ = row;
}

void CCodigosDlg::OnClickGrid() { Highlight(grid_->Row(), true); }

void CCodigosDlg::OnKeyPressGrid() { Highlight(grid_->Row(), false); }

void CCodigosDlg::OnDblClickGrid() {
  OnAdd();
  // OnOK adds the current row only when nothing is chosen, so the row just added is not taken
  // twice.
  OnOK();
}

void CCodigosDlg::OnSort(CodeListPicker::Column column) {
  // remembered_ is a grid position, not an entry, and means nothing once the rows are reordered.
  // FillGrid then resets it and goes back to row 1.
  SetRowBack(remembered_, kWhite);
  picker_.Sort(column);
  FillGrid();
}

void CCodigosDlg::OnFindCodeChanged() {
  const int row = picker_.FindCode(ui::FromQt(findCode_->text()), grid_->TextMatrix(0, 0));
  // Row 0, the header, is a valid match here. Unlike the description search, this one sets neither
  // the current row nor the highlight.
  if (row >= 0) grid_->SetTopRow(row);
}

void CCodigosDlg::OnFindDescriptionChanged() {
  const int row = picker_.FindDescription(ui::FromQt(findDescription_->text()));
  if (row < 1) return;
  grid_->SetTopRow(row);
  // The match becomes the current row, so typing a description and pressing OK takes it when
  // nothing else is chosen.
  grid_->SetRow(row);
  Highlight(row, true);
}

void CCodigosDlg::OnAdd() {
  int position = -1;
  switch (picker_.Add(grid_->Row(), &position)) {
    case CodeListPicker::AddResult::OnlyOne: platform::ShowMessage(Msg(msg::kOnlyOneCode), platform::MB_OK); return;
    case CodeListPicker::AddResult::Added: ShowChosenList(position); return;
    case CodeListPicker::AddResult::AlreadyThere:
    case CodeListPicker::AddResult::NoRow: return;
  }
}

void CCodigosDlg::OnRemove() {
  // With no current item currentRow is -1, which Remove refuses, and the list is left as it is.
  if (picker_.Remove(chosen_->currentRow())) ShowChosenList(-1);
}

void CCodigosDlg::OnRemoveAll() {
  picker_.RemoveAll();
  ShowChosenList(-1);
}

void CCodigosDlg::ShowChosenList(int current) {
  // Rebuilt whole from the picker, so a list position always equals the index in ListEntries;
  // OnRemove relies on that. A negative current selects nothing.
  chosen_->clear();
  for (const std::string& e : picker_.ListEntries()) chosen_->addItem(ui::ToQt(e));
  if (current >= 0) chosen_->setCurrentRow(current);
}

void CCodigosDlg::OnOK() {
  // Must come before EndDialog: it can still add the current row, and the caller reads the choice
  // once the dialog has ended.
  picker_.Accept(grid_->Row());
  EndDialog(platform::IDOK);
}

void CCodigosDlg::OnCancel() {
  picker_.Cancel();
  EndDialog(platform::IDCANCEL);
}

std::vector<std::string> PickCodes(const std::vector<std::string>& entries, const std::string& caption, bool multiple,
                                   QWidget* parent) {
  CCodigosDlg dialog(parent);
  dialog.SetCodes(entries, caption, multiple);
  std::vector<std::string> chosen;
  // After Cancel nothing is read and the empty vector is returned.
  if (dialog.DoModal() == platform::IDOK) dialog.GetSelected(chosen);
  return chosen;
}
