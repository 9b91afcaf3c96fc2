// The record view's display of its session: the record as a whole, the grid rows of the row
// table, the worksheet list, the tabs and the boxes of the top row.
#include <QApplication>

#include "db/message_entries.h"
#include "db/message_table.h"
#include "editor/marc_field_grid.h"
#include "editor/mfn_edit.h"
#include "editor/quorvel_view.h"
#include "editor/record_form.h"
#include "editor/sorted_combo.h"
#include "editor/tab_ctrl.h"
#include "ui/wait_cursor.h"

void CQuorvelView::SetupGridColumns() {
  grid_rows::SetupColumns(Grid(), Msg(msg::kTagHeader), Msg(msg::kNameHeader), Msg(msg::kContentHeader));
}

void CQuorvelView::ShowRecord() {
  RestoreMfnBox();
  form_->WorksheetList()->SetCurSel(session_.ShownWorksheetPosition());
  ShowLeader();
  FillTabControl();
  ShowRows();
  ShowState();
}

void CQuorvelView::ShowRows() {
  PaintRows(0, 0);
  FinishShownRows();
}

void CQuorvelView::ShowState() {
  CMfnEdit* box = form_->MfnBox();
  const bool empty = session_.IsOpen() && session_.RecordCount() == 0 && !session_.NewRecord();
  if (session_.IsOpen()) box->SetWindowText(empty ? "0" : session_.MfnText());
  box->SetBackColor(session_.Modified() && !empty ? grid_rows::kMfnModified : grid_rows::kMfnNormal);
  if (session_.IsOpen()) form_->RecordCountBox()->SetWindowText(std::to_string(session_.RecordCount()));
}

void CQuorvelView::FillWorksheetCombo() {
  CSortedCombo* list = form_->WorksheetList();
  list->ResetContent();
  list->setFont(form_->LeaderList(4)->font());
  for (const std::string& item : session_.WorksheetItems()) list->AppendString(item);
  list->SetCurSel(session_.ShownWorksheetPosition());
}

void CQuorvelView::FillTabControl() {
  CTabCtrl* tabs = form_->Tabs();
  tabs->DeleteAllItems();
  const std::vector<TabGroup>& groups = session_.TabGroups();
  for (auto it = groups.rbegin(); it != groups.rend(); ++it) tabs->InsertItem(0, it->caption);
  tabs->SetCurFocus(session_.CurrentTab());
}

void CQuorvelView::PaintRows(int first, int last) {
  ui::WaitCursor wait;
  GridRowRoles& roles = session_.Roles();
  grid_rows::PaintState state;
  state.deleted = session_.Deleted();
  state.expansionActive = roles.expansionActive;
  state.expandedRow = roles.expandedRow;
  state.highlightedRow = roles.highlighted;
  form_->RecordLength()->SetTextMatrix(0, 0, std::to_string(session_.Database().GetRecordLength()));
  if (!grid_rows::PaintRows(Grid(), session_.Rows(), first, last, state)) {
    roles.current = 0;
  } else {
    form_->HelpLine()->SetTextMatrix(0, 0, session_.ReadOnlyHelpText());
  }
}

void CQuorvelView::FinishShownRows() {
  CMSFlexGrid& g = Grid();
  GridRowRoles& roles = session_.Roles();
  if (roles.expansionActive) {
    for (int r = roles.expandedRow; r >= 1 && r < g.Rows() && grid_rows::CellBold(g, r, grid_rows::kColName); ++r) {
      grid_rows::SetCellBack(g, r, grid_rows::kColName, grid_rows::kWhite);
      grid_rows::SetCellBold(g, r, grid_rows::kColName, false);
    }
  } else if (roles.current > 0 && roles.current < g.Rows()) {
    // The header row keeps its bold (a new record starts with no current row).
    grid_rows::SetCellBold(g, roles.current, grid_rows::kColName, false);
  }
  if (g.Rows() > 1 && !session_.Deleted()) {
    g.SetRow(1);
    roles.current = 1;
    grid_rows::SetRowHighlight(g, 1, true);
    roles.highlighted = 1;
    const bool expandable = g.TextMatrix(1, grid_rows::kColGlyph) == grid_rows::kExpandGlyph;
    SetContentLength(expandable ? 0 : static_cast<int>(g.TextMatrix(1, grid_rows::kColContent).size()));
  } else {
    g.SetRow(0);
    SetContentLength(0);
    roles.current = 0;
  }
  RunGridClickUnvalidated();
}

void CQuorvelView::SetContentLength(int length) {
  form_->ContentLength()->SetTextMatrix(0, 0, std::to_string(length));
}

void CQuorvelView::SetDeletedLook(bool deleted) {
  const std::uint32_t back = deleted ? grid_rows::kDeletedGrey : grid_rows::kWhite;
  for (int i = 0; i < 5; ++i) {
    form_->LeaderList(i)->setEnabled(!deleted);
    CMSFlexGrid* label = form_->LeaderLabel(i);
    label->SetRow(0);
    label->SetCol(1);
    label->SetCellBackColor(back);
  }
  form_->Indicator1()->setEnabled(!deleted);
  form_->Indicator2()->setEnabled(!deleted);
  form_->MfnBox()->SetBackColor(grid_rows::kMfnModified);
  CMarcFieldGrid& g = Grid();
  for (int r = 1; r < g.Rows(); ++r) {
    for (int c = grid_rows::kColTag; c <= grid_rows::kColContent; ++c) grid_rows::SetCellBack(g, r, c, back);
  }
}
