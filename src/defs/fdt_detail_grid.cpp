/*
 * Shows the editor's detail rows in a four-column grid and feeds edits back to them. Grid row r is
 * detail row r, with row 0 as the header. An edit opens through BeginEdit, which fixes currentRow_
 * as its target, and ends in CommitEdit, which passes the text to the editor and then warns or
 * moves on. FillRows repaints everything from the rows, so it must follow a change in their
 * number.
 */
#include "defs/fdt_detail_grid.h"

#include <QKeyEvent>
#include <algorithm>

#include "db/message_entries.h"
#include "db/message_table.h"
#include "db/subfields.h"
#include "defs/fdt21_dlg.h"
#include "defs/fdt_commit_checks.h"
#include "editor/grid_cell_edit.h"
#include "editor/grid_rows.h"
#include "platform/prompts.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kExpandBack = 0xD7D7FD;
constexpr std::uint32_t kRepeatBack = 0xEFE5E5;
constexpr float kFontSize = 10.0f;

bool HasValueEditor(int tag) { return tag == fdt21::kIndicator1 || tag == fdt21::kIndicator2 || tag == fdt21::kSubfield; }

}  // namespace

CFdtDetailGrid::CFdtDetailGrid(CGridCellEdit* editor, QWidget* parent) : CEditableGrid(editor, parent) {}

// Returns 0 without an owner, on the header and past the last row; the edit hooks take 0 as
// "nothing to edit here".
int CFdtDetailGrid::TagOfRow(int row) const {
  if (!owner_ || row < 1 || row > owner_->Editor().Rows().Count()) return 0;
  return DecimalValue(owner_->Editor().Rows().Row(row).tag);
}

void CFdtDetailGrid::SetUpColumns() {
  SetCols(4);
  SetFixedCols(0);
  SetFixedRows(1);
  SetBackColor(kWhite);
  const int widths[] = {250, 250, 3000, 6650};
  for (int c = 0; c < 4; ++c) SetColWidth(c, widths[c]);
  // Cell text and format go to the current cell, so the selection is moved to each header cell and
  // put back afterwards.
  const int keepRow = Row(), keepCol = Col();
  for (int c : {kColLabel, kColValue}) {
    SetRow(0);
    SetCol(c);
    SetText(Msg(c == kColLabel ? msg::kNameHeader : msg::kContentHeader));
    SetCellAlignment(kAlignCenterCenter);
    SetCellFontBold(true);
  }
  SetRow(keepRow);
  SetCol(keepCol);
}

void CFdtDetailGrid::FillRows() {
  if (!owner_) return;
  const FdtDetailRows& rows = owner_->Editor().Rows();
  SetRedraw(false);
  SetRows(rows.Count() + 1);
  // Leaves the grid's current cell on the one it formatted; the selection is set again after the
  // loop.
  auto format = [this](int r, int c, const std::string& text, std::uint32_t back, bool bold) {
    SetRow(r);
    SetCol(c);
    SetText(text);
    SetCellBackColor(back);
    SetCellFontBold(bold);
    SetCellFontName("Arial");
    SetCellFontSize(kFontSize);
    if (c == kColValue) SetCellAlignment(kAlignLeftCenter);
  };
  for (int r = 1; r <= rows.Count(); ++r) {
    const FdtDetailRow& row = rows.Row(r);
    format(r, kColExpand, row.expandable ? grid_rows::kExpandGlyph : "", kExpandBack, true);
    format(r, kColRepeat, row.repeatGlyph, kRepeatBack, true);
    format(r, kColLabel, row.label, kWhite, false);
    format(r, kColValue, row.value, r == currentRow_ ? kHighlight : kWhite, false);
  }
  // The bounds keep the selection on a real row: with currentRow_ 0 and ten rows it lands on row
  // 1, and with no rows on the header.
  SetRow(std::clamp(currentRow_, rows.Count() > 0 ? 1 : 0, rows.Count()));
  SetCol(kColValue);
  SetRedraw(true);
}

void CFdtDetailGrid::PaintValueCell(int row, bool highlighted) {
  // Row 0 is ignored, so callers may pass currentRow_ while nothing is highlighted yet.
  if (row < 1 || row >= Rows()) return;
  const int keepRow = Row(), keepCol = Col();
  SetRow(row);
  SetCol(kColValue);
  SetCellBackColor(highlighted ? kHighlight : kWhite);
  SetRow(keepRow);
  SetCol(keepCol);
}

// ---- the hooks ----

void CFdtDetailGrid::OnDeferredEdit() {
  StopDeferredEditTimer();
  if (!owner_ || TagOfRow(Row()) == 0) return;
  if (HasValueEditor(TagOfRow(Row()))) {
    owner_->OnOpenValueEditor();
    return;
  }
  // Key 13 makes BeginEdit select the whole text, as Enter does, instead of inserting a character.
  short key = 13;
  BeginEdit(&key);
}

void CFdtDetailGrid::BeginEdit(short* key) {
  if (!owner_) return;
  const FdtDetailRows& rows = owner_->Editor().Rows();
  const int r = Row();
  const int tag = TagOfRow(r);
  if (tag == 0) return;
  // This test comes before the column test, so the message appears whichever column is selected.
  // Only a fixed length of exactly "0" blocks the edit.
  if (tag == fdt21::kTypeCode && rows.FirstValue(fdt21::kFixedLength) == "0") {
    platform::ShowMessage(Msg(msg::kFdtTypeCodeFixedOnly));
    return;
  }
  if (Col() != kColValue || HasValueEditor(tag)) return;
  // The target row is switched before the cell editor opens because CommitEdit writes to
  // currentRow_, not to the selected row.
  if (currentRow_ != r) {
    PaintValueCell(currentRow_, false);
    PaintValueCell(r, true);
    currentRow_ = r;
  }
  CGridCellEdit* editor = CellEditor();
  editor->LoadText(TextMatrix(r, kColValue));
  if (*key == 13) {
    editor->SelectAll();
  } else {
    editor->ClearSelection();
    // The character that opened the edit is put into the text here, so the first keystroke is not
    // lost.
    editor->InsertTyped(std::string(1, static_cast<char>(*key)));
  }
  ShowCellEditor(0);
  editOpen_ = true;
}

bool CFdtDetailGrid::HandleKey(QKeyEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  if (HandleMoveKey(event)) return true;
  switch (event->key()) {
    case Qt::Key_Escape: return true;
    case Qt::Key_F2: RemoveOrClear(); return true;
    default: return false;
  }
}

void CFdtDetailGrid::MoveTo(int row, bool wrapped) {
  SetRow(row);
  SetCol(kColValue);
  if (owner_) owner_->OnClickDetailGrid();
  // Scrolling is needed only when the new row is out of view. A wrap jumps to the first or last
  // row; a normal step scrolls by one, so from top row 1 a move to hidden row 9 makes row 2 the
  // top.
  if (RowIsVisible(row)) return;
  if (wrapped) {
    SetTopRow(row == 1 ? 1 : Rows() - 1);
  } else {
    SetTopRow(std::max(1, TopRow() + (row > TopRow() ? 1 : -1)));
  }
}

void CFdtDetailGrid::NextRow() {
  if (Rows() < 2) return;
  const bool wrap = currentRow_ >= Rows() - 1;
  MoveTo(wrap ? 1 : currentRow_ + 1, wrap);
}

void CFdtDetailGrid::PrevRow() {
  if (Rows() < 2) return;
  const bool wrap = Row() <= 1;
  MoveTo(wrap ? Rows() - 1 : Row() - 1, wrap);
}

void CFdtDetailGrid::CommitEdit(const std::string& text) {
  if (!owner_ || !editOpen_) return;
  // Cleared before anything that can move the focus: the message, hide and setFocus may bring a
  // kill-focus that calls CommitEdit again, which then returns at once instead of committing
  // twice.
  editOpen_ = false;
  const int r = currentRow_;
  if (r < 1 || r >= Rows()) return;
  // The editor stores the text whatever the result, so the grid cell is set to the same text
  // before the entry is looked at.
  const int entry = owner_->Editor().CommitValue(r, text);
  SetTextMatrix(r, kColValue, text);
  if (entry != 0) {
    const std::string label = owner_->Editor().Rows().Row(r).label;
    platform::ShowMessage(LabelledEntry(entry) ? label + " " + Msg(entry) : Msg(entry));
    setFocus(Qt::OtherFocusReason);
    return;
  }
  CellEditor()->hide();
  setFocus(Qt::OtherFocusReason);
  NextRow();
}

void CFdtDetailGrid::OnEditChanged() {
  // The definition counts as modified from the first change in the cell editor, before any commit.
  if (owner_) owner_->Editor().SetModified(true);
}

void CFdtDetailGrid::OnEditKillFocus() {
  // Leaving the cell editor commits its text as Enter would; after an edit that is already
  // committed the call does nothing.
  CommitEdit(CellEditor()->Text());
  if (owner_) owner_->OnClickDetailGrid();
}

// ---- F2 ----

void CFdtDetailGrid::RemoveOrClear() {
  if (!owner_) return;
  FdtDetailRows& rows = owner_->Editor().Rows();
  const int r = currentRow_ > 0 ? currentRow_ : Row();
  if (r < 1 || r > rows.Count()) return;
  const bool removed = rows.RemoveOrClear(r);
  owner_->Editor().SetModified(true);
  // When the last row was removed the highlight steps up: removing row 12 of 12 leaves 11 rows and
  // makes 11 current. Otherwise it stays at r, now the following row or the cleared one.
  currentRow_ = removed && r > rows.Count() ? r - 1 : r;
  FillRows();
}
