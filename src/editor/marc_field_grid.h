#pragma once
// CMarcFieldGrid: the field grid of the record view (control 1022). Building, painting and
// clicking its rows are the view's; in-place editing of its cells (the eight hooks of the
// editable grid) is not part of the grid yet: each hook below does nothing but what keeps the
// grid usable (the deferred-edit timer is stopped, keys go to the grid's own handling).
#include "editor/editable_grid.h"

class CMarcFieldGrid : public CEditableGrid {
  Q_OBJECT

 public:
  explicit CMarcFieldGrid(CGridCellEdit* editor, QWidget* parent = nullptr);

  void OnDeferredEdit() override;
  void BeginEdit(short* key) override;
  bool HandleKey(QKeyEvent* event) override;
  void NextRow() override;
  void PrevRow() override;
  void CommitEdit(const std::string& text) override;
  void OnEditChanged() override;
  void OnEditKillFocus() override;
};
