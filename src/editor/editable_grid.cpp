/*
 * Routes keyboard, mouse and cell-editor events into the hooks of a derived grid and places the
 * editor over the current cell. A key event goes to HandleKey first; what that leaves goes on to
 * the base grid, whose KeyPress signal may begin an edit. The constructor measures the origin that
 * CellEditorRect later subtracts, so it makes cell (0,0) current first.
 */
#include "editable_grid.h"

#include <QKeyEvent>

#include "editor/deferred_edit.h"
#include "editor/grid_cell_edit.h"

CEditableGrid::CEditableGrid(CGridCellEdit* editor, QWidget* parent) : CMSFlexGrid(parent), editor_(editor) {
  SetRow(0);
  SetCol(0);
  originLeft_ = CellLeft();
  originTop_ = CellTop();
  pixelsPerInchX_ = logicalDpiX() > 0 ? logicalDpiX() : 96;
  pixelsPerInchY_ = logicalDpiY() > 0 ? logicalDpiY() : 96;
  connect(this, &CMSFlexGrid::KeyPress, this, &CEditableGrid::OnKeyPress);
  connect(this, &CMSFlexGrid::DblClick, this, &CEditableGrid::StartDeferredEdit);
  if (editor_) {
    connect(editor_, &CGridCellEdit::Changed, this, [this] { OnEditChanged(); });
    connect(editor_, &CGridCellEdit::Committed, this, [this](const std::string& text) { CommitEdit(text); });
    connect(editor_, &CGridCellEdit::Escaped, this, [this] {
      // Esc puts the cell's text back into the editor, then reports it as a change so that the
      // derived grid follows the restored text.
      editor_->LoadText(Text());
      OnEditChanged();
    });
    connect(editor_, &CGridCellEdit::Restored, this, [this] { setFocus(Qt::OtherFocusReason); });
    connect(editor_, &CGridCellEdit::FocusLeft, this, [this](const std::string& text) {
      // The text has to be in the cell before the hook runs, because OnEditKillFocus gets no
      // argument and reads it from there.
      SetText(text);
      OnEditKillFocus();
    });
  }
}

CEditableGrid::~CEditableGrid() {
  // The editor may outlive the grid; it must not reach the hooks of a grid being destroyed.
  if (editor_) editor_->disconnect(this);
  // The deferred edit is process-wide and may still be aimed at this grid.
  deferred_edit::Forget(this);
}

void CEditableGrid::StartDeferredEdit() { deferred_edit::Start(this); }

void CEditableGrid::StopDeferredEditTimer() { deferred_edit::Stop(); }

void CEditableGrid::OnKeyPress(short* key) {
  // Only a printable character starts an edit; control characters (Backspace, Ctrl+letters)
  // do not.
  if (*key < 32 || *key == 127) return;
  BeginEdit(key);
}

bool CEditableGrid::event(QEvent* event) {
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (HandleKey(key)) {
      key->accept();
      return true;
    }
  }
  return CMSFlexGrid::event(event);
}

bool CEditableGrid::HandleMoveKey(const QKeyEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Down: NextRow(); return true;
    case Qt::Key_Up: PrevRow(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: StartDeferredEdit(); return true;
    default: return false;
  }
}

QRect CEditableGrid::CellEditorRect(int extraHeight) const {
  // There are 1440 twips to an inch: at 96 pixels per inch a distance of 3500 twips gives 3500 *
  // 96 / 1440 = 233 pixels. Dividing first would truncate to 2 inches.
  int left = (CellLeft() - originLeft_) * pixelsPerInchX_ / 1440;
  int top = (CellTop() - originTop_) * pixelsPerInchY_ / 1440;
  int right = left + CellWidth() * pixelsPerInchX_ / 1440;
  int bottom = top + CellHeight() * pixelsPerInchY_ / 1440 + extraHeight;
  return QRect(left, top, right - left, bottom - top);
}

void CEditableGrid::ShowCellEditor(int extraHeight) {
  if (!editor_) return;
  QRect rect = CellEditorRect(extraHeight);
  QWidget* parent = editor_->parentWidget();
  QPoint topLeft = rect.topLeft();
  // mapTo works only towards an ancestor, so any other parent is reached through screen
  // coordinates. An editor without a parent is a window of its own and is placed in screen
  // coordinates.
  if (parent && parent->isAncestorOf(viewport())) {
    topLeft = viewport()->mapTo(parent, topLeft);
  } else if (parent) {
    topLeft = parent->mapFromGlobal(viewport()->mapToGlobal(topLeft));
  } else {
    topLeft = viewport()->mapToGlobal(topLeft);
  }
  editor_->ShowAt(QRect(topLeft, rect.size()));
}
