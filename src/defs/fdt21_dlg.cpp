/*
 * Builds the definition editor's window and turns clicks and keys into commands of the editor
 * object, which holds the state. Most commands go through one helper that runs them and then
 * redraws both grids from the editor. The detail grid is reset when the version number of its rows
 * has changed, and refilled in place otherwise. Keys pass through an event filter on the buttons,
 * the list and the cell editor before those widgets see them.
 */
#include "defs/fdt21_dlg.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include "db/message_entries.h"
#include "db/message_table.h"
#include "db/subfields.h"
#include "ui/msflexgrid.h"
#include "ui/text.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;

// One button of the right-hand column; the x position, width and height are shared and set in the
// constructor.
struct ButtonSpec {
  int id;
  int caption;
  int y;
};
constexpr ButtonSpec kButtons[] = {
    {CFdt21Dlg::kEditButton, msg::kEditButton, 18},     {CFdt21Dlg::kSaveButton, msg::kSaveCaption, 36},
    {CFdt21Dlg::kDeleteButton, msg::kDeleteButton, 54}, {CFdt21Dlg::kCopyButton, msg::kCopyButton, 72},
    {CFdt21Dlg::kAddButton, msg::kFdtNewButton, 90},       {CFdt21Dlg::kHelpButton, msg::kHelpButton, 108},
    {CFdt21Dlg::kOpenButton, msg::kFdtOpenButton, 175},    {platform::IDOK, msg::kOk, 350},
    {CFdt21Dlg::kCancelButton, msg::kCancel, 370},
};

bool HasValueEditor(int tag) { return tag == fdt21::kIndicator1 || tag == fdt21::kIndicator2 || tag == fdt21::kSubfield; }

}  // namespace

// The cell editor is declared before the grid and so receives the address of a grid that is not
// constructed yet. Keep this in mind when changing the order of the members or what the cell
// editor's constructor does.
CFdt21Dlg::CFdt21Dlg(QWidget* parent)
    : CDialogBase(kTemplate, parent),
      cellEdit_(&detail_, CGridCellEdit::Style::SingleLine, this),
      detail_(&cellEdit_, this),
      subfieldDlg_(this),
      indicatorDlg_(this) {
  SetDialogSize(540, 392);
  heading_ = AddControl(kHeading, new QLabel(this));
  list_ = AddControl(kListGrid, new CMSFlexGrid(this));
  RegisterControl(kDetailGrid, &detail_);
  RegisterControl(kCellEdit, &cellEdit_);
  detail_.SetOwner(this);
  PlaceControl(kHeading, 7, 5, 440, 10);
  PlaceControl(kListGrid, 7, 18, 440, 150);
  PlaceControl(kDetailGrid, 7, 175, 440, 210);
  for (const ButtonSpec& b : kButtons) {
    auto* button = AddControl(b.id, new QPushButton(this));
    PlaceControl(b.id, 455, b.y, 78, 14);
    // A focused button gets key presses first. The filter lets the dialog take Tab, the arrows,
    // Enter and Esc before the button acts on them.
    button->installEventFilter(this);
  }
  openButton_ = Control<QPushButton>(kOpenButton);
  list_->installEventFilter(this);
  cellEdit_.EditWidget()->installEventFilter(this);

  connect(list_, &CMSFlexGrid::Click, this, [this] { OnClickDefinitionGrid(); });
  connect(list_, &CMSFlexGrid::DblClick, this, [this] { Run([this] { editor_.SelectDefinition(list_->Row()); }); });
  connect(&detail_, &CMSFlexGrid::Click, this, [this] { OnClickDetailGrid(); });
  auto on = [this](int id, auto command) { connect(Control<QPushButton>(id), &QPushButton::clicked, this, command); };
  on(kEditButton, [this] { Run([this] { editor_.EditHighlighted(); }); });
  on(kSaveButton, [this] { Run([this] { editor_.SaveRecord(); }); });
  on(kDeleteButton, [this] { Run([this] { editor_.DeleteDefinition(); }); });
  on(kCopyButton, [this] { Run([this] { editor_.CopyDefinition(); }); });
  on(kAddButton, [this] { Run([this] { editor_.AddDefinition(); }); });
  on(kHelpButton, [this] { editor_.Help(); });
  on(kOpenButton, [this] { OnOpenValueEditor(); });
  on(kCancelButton, [this] { OnCancel(); });
}

int CFdt21Dlg::RunModal() {
  InitDialog();
  // A failed open has already set the end code during initialisation, so the dialog returns it
  // without being shown.
  if (endCode_ != 0) return endCode_;
  return exec();
}

void CFdt21Dlg::Finish(int code) {
  endCode_ = code;
  EndDialog(code);
}

// The refresh follows every command because a command may refill the list, move the highlight or
// load other rows, even when it ends in a refusal.
template <class F>
void CFdt21Dlg::Run(F command) {
  command();
  Refresh();
}

void CFdt21Dlg::OnInitDialog() {
  setWindowTitle(ui::ToQt(Msg(msg::kFdtTitle) + " - " + databaseName_));
  heading_->setText(ui::ToQt(Msg(msg::kFdtHeading)));
  for (const ButtonSpec& b : kButtons) Control<QPushButton>(b.id)->setText(ui::ToQt(Msg(b.caption)));
  SetUpListColumns();
  detail_.SetUpColumns();
  openButton_->setEnabled(false);
  detail_.SetCurrentRow(0);
  detail_.SetEditOpen(false);
  keyboardGrid_ = 1;
  // Cleared before the open: RunModal tests this code right after initialisation, and a value left
  // by an earlier run would end the new one at once.
  endCode_ = 0;
  // Marks that no version of the detail rows has been shown yet.
  shownRows_ = -1;
  // The paths must be set before the open, which tests the table file and makes the backup from
  // them.
  editor_.Configure(paths_, ldrBase_);
  editor_.SetDialogParent(this);
  if (!editor_.Open()) {
    Finish(platform::IDCANCEL);
    return;
  }
  Refresh();
}

// ---- showing the editor ----

void CFdt21Dlg::SetUpListColumns() {
  const int widths[] = {500, 500, 3500, 500, 3000};
  const int headers[] = {msg::kTagHeader, msg::kFdtTypeHeader, msg::kNameHeader, msg::kFdtRepeatableHeader,
                         msg::kFdtCodesHeader};
  list_->SetCols(5);
  list_->SetFixedCols(0);
  list_->SetFixedRows(1);
  list_->SetBackColor(kWhite);
  // Text, alignment and font are set on the grid's current cell, so each header cell is made
  // current first.
  for (int c = 0; c < 5; ++c) {
    list_->SetColWidth(c, widths[c]);
    list_->SetRow(0);
    list_->SetCol(c);
    list_->SetText(Msg(headers[c]));
    list_->SetCellAlignment(CMSFlexGrid::kAlignCenterCenter);
    list_->SetCellFontBold(true);
  }
}

void CFdt21Dlg::PaintListRow(int row, std::uint32_t back) {
  for (int c = 0; c < list_->Cols(); ++c) {
    list_->SetRow(row);
    list_->SetCol(c);
    list_->SetCellBackColor(back);
    list_->SetCellAlignment(CMSFlexGrid::kAlignLeftCenter);
  }
}

void CFdt21Dlg::FillList() {
  const FdtDefinitionList& entries = editor_.List();
  list_->SetRedraw(false);
  // One row more than there are definitions, for the header in row 0; definition r is therefore
  // grid row r.
  list_->SetRows(entries.Count() + 1);
  for (int r = 1; r <= entries.Count(); ++r) {
    const FdtFieldSummary& s = entries.Row(r).summary;
    const std::string cells[] = {s.tag, s.typeCode, s.name, s.repeatable ? "1" : "0", s.subfieldCodes};
    for (int c = 0; c < 5; ++c) list_->SetTextMatrix(r, c, cells[c]);
    PaintListRow(r, r == editor_.Highlighted() ? kHighlight : kWhite);
  }
  // The highlight stays 1 when the list is empty. The minimum then gives 0 and the scrolling is
  // skipped.
  const int h = std::min(editor_.Highlighted(), entries.Count());
  if (h >= 1) {
    // Painting left the last painted cell current, so the current cell is put back on the
    // highlighted row.
    list_->SetRow(h);
    list_->SetCol(0);
    if (h < list_->TopRow()) list_->SetTopRow(h);
    // Scrolls down one row at a time until the highlighted row is visible. The test against h ends
    // the loop even if the row never reports itself visible.
    for (int top = list_->TopRow(); !list_->RowIsVisible(h) && top < h;) list_->SetTopRow(++top);
  }
  list_->SetRedraw(true);
}

void CFdt21Dlg::Refresh() {
  FillList();
  if (editor_.Rows().Version() != shownRows_) {
    // Another definition: no value cell highlighted, row 1 current.
    shownRows_ = editor_.Rows().Version();
    detail_.SetCurrentRow(0);
    detail_.FillRows();
    detail_.SetCurrentRow(editor_.Rows().Count() > 0 ? 1 : 0);
    openButton_->setEnabled(false);
  } else {
    // Still the same definition: the cells are refilled, while the current row and the state of
    // the open button are kept.
    detail_.FillRows();
  }
}

// ---- the grids ----

void CFdt21Dlg::OnClickDefinitionGrid() {
  detail_.SetEditOpen(false);
  keyboardGrid_ = 1;
  const int row = list_->Row();
  // Row 0 is the header; a click there gives the list the keyboard but moves no highlight.
  if (row >= 1) Run([this, row] { editor_.MoveHighlight(row); });
}

void CFdt21Dlg::OnClickDetailGrid() {
  detail_.SetEditOpen(false);
  keyboardGrid_ = 2;
  FdtDetailRows& rows = editor_.Rows();
  const int r = detail_.Row();
  // A click on the header or below the last row leaves the current row and its highlighting alone.
  if (r < 1 || r > rows.Count()) return;
  const int tag = DecimalValue(rows.Row(r).tag);
  openButton_->setEnabled(HasValueEditor(tag));
  // The old cell is unpainted while CurrentRow still names it; setting the new row first would
  // leave two cells highlighted.
  detail_.PaintValueCell(detail_.CurrentRow(), false);
  detail_.PaintValueCell(r, true);
  detail_.SetCurrentRow(r);
  if (detail_.Col() == CFdtDetailGrid::kColRepeat && rows.Row(r).repeatGlyph == "%") {
    // The definition counts as modified only if an occurrence was really added.
    if (rows.AddOccurrence(r)) editor_.SetModified(true);
    detail_.FillRows();
  } else if (detail_.Col() == CFdtDetailGrid::kColExpand && rows.Row(r).expandable && HasValueEditor(tag)) {
    OnOpenValueEditor();
  }
}

// ---- OK, Cancel, keys ----

void CFdt21Dlg::OnOK() {
  if (editor_.Ok()) {
    Finish(platform::IDOK);
  } else {
    // A refused OK may still have changed the list or the rows, and the dialog stays open, so both
    // are shown again.
    Refresh();
  }
}

void CFdt21Dlg::OnCancel() {
  editor_.Cancel();
  Finish(platform::IDCANCEL);
}

// Returns true for a key the dialog has dealt with, which stops it from going further.
bool CFdt21Dlg::HandleDialogKey(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Down: Run([this] { editor_.HighlightNext(); }); return true;
    case Qt::Key_Up: Run([this] { editor_.HighlightPrevious(); }); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // With the detail grid holding the keyboard, Enter is swallowed without any action.
      if (keyboardGrid_ == 1) Run([this] { editor_.SelectDefinition(editor_.Highlighted()); });
      return true;
    case Qt::Key_Escape: return true;
    default: return false;
  }
}

bool CFdt21Dlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == cellEdit_.EditWidget()) {
      // Returning false lets the cell editor handle its own typing, including the arrows and
      // Enter.
      if (key->key() != Qt::Key_Tab) return false;
      // Tab commits the open edit into its row; hiding the editor must not write its text into
      // another cell as a loss of focus would.
      if (detail_.EditOpen()) {
        const std::string text = cellEdit_.Text();
        {
          QSignalBlocker quiet(&cellEdit_);
          cellEdit_.hide();
        }
        detail_.CommitEdit(text);
      }
      // Tab is consumed even with no edit open, so the focus does not move.
      return true;
    }
    if (HandleDialogKey(key)) return true;
  }
  return CDialogBase::eventFilter(watched, event);
}

// Takes the key presses that reach the dialog itself and not one of the filtered widgets.
void CFdt21Dlg::keyPressEvent(QKeyEvent* event) {
  if (!HandleDialogKey(event)) CDialogBase::keyPressEvent(event);
}
