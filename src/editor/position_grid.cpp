#include "editor/position_grid.h"

#include <QKeyEvent>

#include "editor/fixed_field_dlg.h"
#include "editor/grid_cell_edit.h"
#include "editor/grid_rows.h"

CPositionGrid::CPositionGrid(CGridCellEdit* editor, QWidget* parent) : CEditableGrid(editor, parent) {
  // Esc in the editor put the cell's text back: no edit is open any more.
  if (editor) connect(editor, &CGridCellEdit::Restored, this, [this] { editRow_ = -1; });
}

void CPositionGrid::OnDeferredEdit() {
  StopDeferredEditTimer();
  short key = 13;
  BeginEdit(&key);
}

void CPositionGrid::BeginEdit(short* key) {
  if (!dialog_ || Col() != kColValue) return;
  FixedFieldModel& model = dialog_->Model();
  const int row = Row();
  if (row < 0 || row >= model.Count()) return;
  dialog_->MarkCharacters(row);
  const PositionDef& p = model.Position(row);
  if (p.kind == grid_rows::kKindTyped) {
    CGridCellEdit* editor = CellEditor();
    editRow_ = row;
    editor->SetMaxLength(p.length);
    editor->LoadText(TextMatrix(row, kColValue));
    editor->SetCursorPosition(p.length);
    if (*key == 13) {
      editor->SelectAll();
    } else {
      // Refused by the editor while the value has its full length.
      editor->ClearSelection();
      editor->InsertTyped(std::string(1, static_cast<char>(*key)));
    }
    ShowCellEditor(0);
  } else if (p.kind == grid_rows::kKindCodeList) {
    dialog_->ChooseCode(row);
  }
  dialog_->ShowCharacters();
}

bool CPositionGrid::HandleKey(QKeyEvent* event) {
  return HandleMoveKey(event);
}

void CPositionGrid::MoveTo(int row, bool wrapped, bool forward) {
  if (row < 0 || !dialog_) return;
  SetRow(row);
  // Moves go from value to value, so that a move never opens a code list by its glyph.
  SetCol(kColValue);
  if (!RowIsVisible(row)) {
    if (forward) {
      SetTopRow(wrapped ? 0 : TopRow() + 1);
    } else {
      SetTopRow((wrapped ? Rows() : TopRow()) - 1);
    }
  }
  dialog_->OnClickPositionGrid();
}

void CPositionGrid::NextRow() {
  if (!dialog_) return;
  const int next = dialog_->Model().NextIndex(Row());
  MoveTo(next, next == 0, true);
}

void CPositionGrid::PrevRow() {
  if (!dialog_) return;
  const int prev = dialog_->Model().PrevIndex(Row());
  MoveTo(prev, prev == Rows() - 1, false);
}

void CPositionGrid::CommitEdit(const std::string& text) {
  if (!dialog_) return;
  const int row = editRow_ >= 0 ? editRow_ : Row();
  editRow_ = -1;
  dialog_->Model().SetTyped(row, text);
  dialog_->ShowValues();
  CellEditor()->hide();
  NextRow();
  setFocus(Qt::OtherFocusReason);
}

void CPositionGrid::OnEditChanged() {
  if (dialog_ && editRow_ >= 0) dialog_->ShowCharactersWhileTyping(editRow_, CellEditor()->Text());
}

void CPositionGrid::OnEditKillFocus() {
  if (!dialog_) return;
  // The text left in the editor stays in its position; every value shows padded to its length.
  if (editRow_ >= 0) dialog_->Model().SetTyped(editRow_, CellEditor()->Text());
  editRow_ = -1;
  dialog_->ShowValues();
  dialog_->ShowCharacters();
}

void CPositionGrid::TakeOpenEdit() {
  CGridCellEdit* editor = CellEditor();
  if (!dialog_ || !editor || !editor->isVisible() || editRow_ < 0) return;
  const int row = editRow_;
  const std::string text = editor->Text();
  // No edit is open any more when hiding the editor takes the focus from it.
  editRow_ = -1;
  editor->hide();
  dialog_->Model().SetTyped(row, text);
  dialog_->ShowValues();
  dialog_->ShowCharacters();
}
