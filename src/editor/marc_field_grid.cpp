#include "marc_field_grid.h"

CMarcFieldGrid::CMarcFieldGrid(CGridCellEdit* editor, QWidget* parent) : CEditableGrid(editor, parent) {}

void CMarcFieldGrid::OnDeferredEdit() { StopDeferredEditTimer(); }
void CMarcFieldGrid::BeginEdit(short* /*key*/) {}
bool CMarcFieldGrid::HandleKey(QKeyEvent* /*event*/) { return false; }
void CMarcFieldGrid::NextRow() {}
void CMarcFieldGrid::PrevRow() {}
void CMarcFieldGrid::CommitEdit(const std::string& /*text*/) {}
void CMarcFieldGrid::OnEditChanged() {}
void CMarcFieldGrid::OnEditKillFocus() {}
