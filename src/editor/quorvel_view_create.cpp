// The record view's Create command, the model record commands and the selection handlers of the
// leader lists and the indicator lists. The record changes go through the session; the view
// shows what they left in the form.
#include "db/message_entries.h"
#include "db/message_table.h"
#include "editor/marc_field_grid.h"
#include "editor/mfn_edit.h"
#include "editor/quorvel_view.h"
#include "editor/record_form.h"
#include "editor/sorted_combo.h"
#include "ui/command_ids.h"

void CQuorvelView::ConnectRecordPanels() {
  OnCommand(ui::cmd::kNewRecord, [this] { OnCreateRecord(); });
  OnCommand(ui::cmd::kSetModelRecord, [this] { OnSetModel(); });
  OnCommand(ui::cmd::kClearModelRecord, [this] { OnClearModel(); });
  for (int i = 0; i < 5; ++i) {
    connect(form_->LeaderList(i), QOverload<int>::of(&QComboBox::activated), this, [this, i] { OnSelchangeLeader(i); });
  }
  connect(form_->Indicator1(), QOverload<int>::of(&QComboBox::activated), this, [this] { OnSelchangeIndicator1(); });
  connect(form_->Indicator2(), QOverload<int>::of(&QComboBox::activated), this, [this] { OnSelchangeIndicator2(); });
}

bool CQuorvelView::OnCreateRecord() {
  // The session shows the new record (RecordShown) when it has made it.
  return session_.IsOpen() && session_.CreateRecord();
}

void CQuorvelView::OnSetModel() {
  if (!session_.IsOpen() || !session_.SetModel()) return;
  ShowModelIndicator();
}

void CQuorvelView::OnClearModel() {
  session_.ClearModel();
  ShowModelIndicator();
}

void CQuorvelView::OnSelchangeLeader05() { OnSelchangeLeader(0); }
void CQuorvelView::OnSelchangeLeader06() { OnSelchangeLeader(1); }
void CQuorvelView::OnSelchangeLeader07() { OnSelchangeLeader(2); }
void CQuorvelView::OnSelchangeLeader17() { OnSelchangeLeader(3); }
void CQuorvelView::OnSelchangeLeader18() { OnSelchangeLeader(4); }

void CQuorvelView::OnSelchangeLeader(int panelIndex) {
  CSortedCombo* list = form_->LeaderList(panelIndex);
  if (list->GetCurSel() < 0) return;
  const std::string text = list->WindowText();
  const std::string value = text.empty() ? std::string(" ") : text.substr(0, 1);
  form_->LeaderLabel(panelIndex)->SetTextMatrix(0, 1, value);
  session_.SetLeaderPosition(form101::kLeaderPositions[panelIndex], value);
  form_->MfnBox()->SetBackColor(grid_rows::kMfnModified);
}

void CQuorvelView::OnSelchangeIndicator1() { OnSelchangeIndicator(1); }
void CQuorvelView::OnSelchangeIndicator2() { OnSelchangeIndicator(2); }

void CQuorvelView::OnSelchangeIndicator(int which) {
  CSortedCombo* list = which == 1 ? form_->Indicator1() : form_->Indicator2();
  const std::string text = list->WindowText();
  if (text.empty()) return;
  const CRecordSession::IndicatorChange change = session_.ChooseIndicator(session_.Roles().current, which, text[0]);
  if (change.fieldRow == 0) return;
  Grid().SetTextMatrix(change.fieldRow, grid_rows::kColContent, change.content);
  form_->MfnBox()->SetBackColor(grid_rows::kMfnModified);
}
