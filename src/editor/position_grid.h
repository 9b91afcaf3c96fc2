#pragma once
// CPositionGrid: the grid of positions of the fixed-length field editor (control 1048). One row
// per position (no header row): column 0 the label, 1 the glyph of its kind, 2 its value. It
// edits the values through the dialog's cell editor (control 1047):
// - Enter (after the deferral), a double-click or a typed character on column 2 opens the cell
//   editor on a free-text position, bounded to the position's length; a code-list position
//   opens its code list instead; computed and looked-up positions are not edited here;
// - Tab and Down, Up move between positions, wrapping from the last to the first and back;
// - a committed text is padded to the position's length and the next position becomes current.
// The values themselves are the dialog's FixedFieldModel; the grid shows them.
#include <string>

#include "editor/editable_grid.h"

class CFixedFieldDlg;

class CPositionGrid : public CEditableGrid {
  Q_OBJECT

 public:
  enum Column { kColLabel = 0, kColGlyph = 1, kColValue = 2 };

  CPositionGrid(CGridCellEdit* editor, QWidget* parent = nullptr);
  void SetDialog(CFixedFieldDlg* dialog) { dialog_ = dialog; }

  void OnDeferredEdit() override;
  void BeginEdit(short* key) override;
  bool HandleKey(QKeyEvent* event) override;
  void NextRow() override;
  void PrevRow() override;
  void CommitEdit(const std::string& text) override;
  void OnEditChanged() override;
  void OnEditKillFocus() override;

  // The row whose value the open cell editor edits; -1 while none is open.
  int EditRow() const { return editRow_; }
  // Takes the open cell editor's text into its position (before OK) and closes the editor.
  void TakeOpenEdit();

 private:
  void MoveTo(int row, bool wrapped, bool forward);

  CFixedFieldDlg* dialog_ = nullptr;
  int editRow_ = -1;
};
