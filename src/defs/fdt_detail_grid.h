#pragma once
// CFdtDetailGrid: the detail grid of the field definition editor (control 1073). It shows the
// rows of the definition (FdtDetailRows of the dialog's editor), one per field occurrence, and
// edits the single-valued fields in place through the dialog's cell editor (control 1047):
// - Enter (after the deferral) or a typed character opens the cell editor on the value column;
//   the 004 row of a variable-length definition says that a type code needs a fixed length;
//   rows of 015, 016 and 100 open their value editor instead;
// - Tab and Down, Up move between rows (wrapping); Esc does nothing; F2 removes the row's
//   occurrence (a single row is cleared), renumbering the 100 rows below;
// - a committed value is checked and stays in the row either way: a failed check warns and
//   clears the last-commit flag, a passed one moves to the next row.
#include <cstdint>
#include <string>

#include "editor/editable_grid.h"

class CFdt21Dlg;

class CFdtDetailGrid : public CEditableGrid {
  Q_OBJECT

 public:
  enum Column { kColExpand = 0, kColRepeat = 1, kColLabel = 2, kColValue = 3 };
  static constexpr std::uint32_t kHighlight = 0xE9FFFF;

  CFdtDetailGrid(CGridCellEdit* editor, QWidget* parent = nullptr);
  void SetOwner(CFdt21Dlg* owner) { owner_ = owner; }

  void OnDeferredEdit() override;
  void BeginEdit(short* key) override;
  bool HandleKey(QKeyEvent* event) override;
  void NextRow() override;
  void PrevRow() override;
  void CommitEdit(const std::string& text) override;
  void OnEditChanged() override;
  void OnEditKillFocus() override;

  // Columns, widths and headers.
  void SetUpColumns();
  // Paints every row from the dialog's rows.
  void FillRows();

  // The row whose value cell is highlighted and into which a commit goes; 0 none.
  int CurrentRow() const { return currentRow_; }
  void SetCurrentRow(int row) { currentRow_ = row; }
  // Paints the value cell of a row white or highlighted.
  void PaintValueCell(int row, bool highlighted);
  bool EditOpen() const { return editOpen_; }
  void SetEditOpen(bool open) { editOpen_ = open; }

 private:
  void MoveTo(int row, bool wrapped);
  void RemoveOrClear();
  int TagOfRow(int row) const;

  CFdt21Dlg* owner_ = nullptr;
  int currentRow_ = 0;
  bool editOpen_ = false;
};
