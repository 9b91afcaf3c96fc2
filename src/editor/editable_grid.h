#pragma once
// CEditableGrid: the base of every grid edited in place. It turns the grid's own events into
// calls of eight hooks that each derived grid implements:
// - a printable character typed on the grid (KeyPress) calls BeginEdit with its code;
// - a double-click (DblClick) and, by the derived grids' HandleKey, Enter start the deferred
//   edit: 200 ms later OnDeferredEdit, which normally calls BeginEdit with key 13;
// - every key event addressed to the grid goes to HandleKey before anything else sees it (Tab
//   included, which therefore never moves the focus away from an editable grid that takes it);
// - the cell editor's signals (CGridCellEdit) reach OnEditChanged, CommitEdit and OnEditKillFocus.
// The owning form holds the cell editor; the grid keeps a pointer to it.
#include <QPointer>
#include <QRect>
#include <string>

#include "editor/grid_cell_edit.h"
#include "ui/msflexgrid.h"

class CGridCellEdit;
class QKeyEvent;

class CEditableGrid : public CMSFlexGrid {
  Q_OBJECT

 public:
  // The editor may be constructed after the grid: both belong to the same form, which keeps
  // them for the same time.
  explicit CEditableGrid(CGridCellEdit* editor, QWidget* parent = nullptr);
  ~CEditableGrid() override;

  CGridCellEdit* CellEditor() const { return editor_; }

  // The hooks.
  virtual void OnDeferredEdit() = 0;           // a deferred edit fell due
  virtual void BeginEdit(short* key) = 0;      // start editing the current cell; 13 for Enter
  virtual bool HandleKey(QKeyEvent* event) = 0;  // true consumes the key event
  virtual void NextRow() = 0;
  virtual void PrevRow() = 0;
  virtual void CommitEdit(const std::string& text) = 0;  // Enter in the cell editor
  virtual void OnEditChanged() = 0;            // the editor's text changed, or Esc restored it
  virtual void OnEditKillFocus() = 0;          // the editor lost the focus; its text is in the cell

  // Aims the process-wide deferred edit at this grid and (re)starts its 200 ms.
  void StartDeferredEdit();
  // Stops the deferred-edit timer; every OnDeferredEdit starts with it.
  static void StopDeferredEditTimer();

  // Measured at construction with cell (0,0) current: its CellLeft and CellTop in twips, and the
  // logical resolution of the grid.
  int OriginLeft() const { return originLeft_; }
  int OriginTop() const { return originTop_; }
  int PixelsPerInchX() const { return pixelsPerInchX_; }
  int PixelsPerInchY() const { return pixelsPerInchY_; }

  // The current cell's rectangle in pixels of the grid's client area, in integer arithmetic
  // (multiplication first, division truncating): left and top from CellLeft and CellTop less
  // the origin, right and bottom adding CellWidth and CellHeight, bottom plus extraHeight.
  QRect CellEditorRect(int extraHeight) const;
  // Moves the cell editor over that rectangle (in its parent's coordinates), shows and focuses it.
  void ShowCellEditor(int extraHeight);

 protected:
  bool event(QEvent* event) override;
  // The moves every editable grid makes on a key press: Tab and Down NextRow, Up PrevRow, Enter
  // the deferred edit. True when the key was one of them.
  bool HandleMoveKey(const QKeyEvent* event);

 private:
  void OnKeyPress(short* key);

  QPointer<CGridCellEdit> editor_;
  int originLeft_ = 0;
  int originTop_ = 0;
  int pixelsPerInchX_ = 96;
  int pixelsPerInchY_ = 96;
};
