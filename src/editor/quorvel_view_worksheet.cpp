// The record view's worksheet list and tab control.
#include "editor/grid_cell_edit.h"
#include "editor/marc_field_grid.h"
#include "editor/quorvel_view.h"
#include "editor/record_form.h"
#include "editor/sorted_combo.h"
#include "editor/tab_ctrl.h"

void CQuorvelView::OnSelchangeWorksheet() {
  CSortedCombo* list = form_->WorksheetList();
  if (!session_.SelectWorksheet(list->GetCurSel())) {
    list->SetCurSel(session_.WorksheetIndex());
    RunGridClickUnvalidated();
    return;
  }
  list->SetCurSel(session_.WorksheetIndex());
  FillTabControl();
  ShowRows();
}

void CQuorvelView::OnClickTab() {
  if (!session_.IsOpen()) {
    ValidateLeftRow();
    return;
  }
  CMSFlexGrid& g = Grid();
  GridRowRoles& roles = session_.Roles();
  const int left = roles.current;
  session_.SelectTab(form_->Tabs()->CurFocus());
  if (form_->CellEditor()->isVisible()) form_->CellEditor()->hide();
  if (left > 0 && left < g.Rows()) {
    grid_rows::SetRowHighlight(g, left, false);
    grid_rows::SetCellBold(g, left, grid_rows::kColName, false);
  }
  g.SetRow(0);
  PaintRows(0, 0);
  if (g.Rows() > 1 && !session_.Deleted()) {
    g.SetRow(1);
    roles.current = 1;
    grid_rows::SetRowHighlight(g, 1, true);
    roles.highlighted = 1;
  }
  form_->Indicator1()->SetEmptyText();
  form_->Indicator2()->SetEmptyText();
  RunGridClickUnvalidated();
}
