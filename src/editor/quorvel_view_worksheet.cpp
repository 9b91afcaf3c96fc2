// The record view's worksheets and tab groups: the worksheet list, choosing and applying a
// worksheet, and the tab control.
#include <QApplication>

#include "app/save_record_dlg.h"
#include "db/codepage_conversion.h"
#include "db/definition_loaders.h"
#include "db/worksheet_loader.h"
#include "db/message_table.h"
#include "editor/grid_cell_edit.h"
#include "editor/marc_field_grid.h"
#include "editor/mfn_edit.h"
#include "editor/quorvel_view.h"
#include "editor/record_form.h"
#include "editor/sorted_combo.h"
#include "editor/tab_ctrl.h"
#include "editor/worksheet_list.h"
#include "platform/codepage.h"
#include "platform/prompts.h"

namespace {

constexpr int kNoWorksheetText = 351;
constexpr size_t kMaxWorksheets = 100;

}  // namespace

void CQuorvelView::FillWorksheetCombo(bool initial) {
  CSortedCombo* list = form_->WorksheetList();
  std::string remembered;
  if (!initial) {
    remembered = list->WindowText();
    list->ResetContent();
  }
  list->setFont(form_->LeaderList(4)->font());
  worksheetNames_ = ListWorksheetNames(fmtPath_);
  if (worksheetNames_.size() > kMaxWorksheets) worksheetNames_.resize(kMaxWorksheets);
  worksheetItems_ = worksheet_list::Items(worksheetNames_, Msg(kNoWorksheetText));
  for (const std::string& item : worksheetItems_) list->AppendString(item);
  list->SelectString(initial ? Msg(kNoWorksheetText) : remembered);
  if (!initial && remembered.empty()) list->SetCurSel(-1);
}

void CQuorvelView::OnSelchangeWorksheet() {
  CSortedCombo* list = form_->WorksheetList();
  if (newRecord_) {
    // Showing the record again selects the worksheet that suits it; the choice made stays.
    const int chosen = list->GetCurSel();
    changeLogged_ = false;
    CSaveRecordDlg prompt(this);
    prompt.SetRecordName(dbName_);
    platform::GetPrompts().RunDialog(prompt);
    switch (prompt.GetResult()) {
      case CSaveRecordDlg::kSave:
        if (!SaveRecordChecked()) {
          list->SetCurSel(worksheetIndex_);
          RunGridClickUnvalidated();
          return;
        }
        GoToRecord(currentMfn_);
        break;
      case CSaveRecordDlg::kDiscard:
        // The record is dropped: the display below must not ask a second time.
        modified_ = false;
        db_.UnlockRecord();
        GoToRecord(currentMfn_);
        break;
      default:
        list->SetCurSel(worksheetIndex_);
        RunGridClickUnvalidated();
        return;
    }
    list->SetCurSel(chosen);
  }
  ValidateLeftRow();
  worksheetIndex_ = list->GetCurSel();
  if (worksheetIndex_ < 1) {
    UseNoWorksheet();
  } else {
    std::string name = list->GetLBText(worksheetIndex_);
    if (FindWorksheet(db_, worksheetLines_, customTabs_, fmtPath_, name, startProc_, endProc_, validation_, true)) {
      ApplyWorksheet();
    } else {
      UseNoWorksheet();
    }
  }
  FillTabControl();
  BuildRows();
  PaintRows(0, 0);
  FinishShownRows();
}

void CQuorvelView::UseNoWorksheet() {
  startProc_.clear();
  endProc_.clear();
  validation_.clear();
  customTabs_.clear();
  defaultTabs_ = true;
  BuildTabGroups();
  dictionary_.LoadFdt(fdtPath_);
  worksheetLines_.clear();
}

std::string CQuorvelView::ResolveStoredReference(const std::string& format) const {
  std::optional<std::string> name = StoredFormatReference(format);
  if (!name) return format;
  int mfn = FindStoredFormat(storedFormats_, *name);
  return mfn > 0 ? ReadStoredFormat(mfn, pftPath_) : format;
}

void CQuorvelView::ApplyWorksheet() {
  // The procedures are used as written: their literal text (field contents they add) must keep
  // its case. Only the name of a stored format they refer to is matched without regard to case.
  startProc_ = ResolveStoredReference(startProc_);
  endProc_ = ResolveStoredReference(endProc_);
  validation_ = ResolveStoredReference(validation_);
  defaultTabs_ = customTabs_.empty();
  BuildTabGroups();
  MarkWorksheetFields();
}

void CQuorvelView::MarkWorksheetFields() {
  for (FieldDef& d : dictionary_.Entries()) {
    d.inWorksheet = false;
    for (const WorksheetEntry& w : worksheetLines_) {
      std::string t = w.tagKey;
      if (d.fixedLength != 0 && w.tagKey.size() > 4 && w.tagKey.compare(0, 3, d.tag) == 0) {
        t = w.tagKey.substr(0, 3);
        fixedCodes_.Set(d.tag, w.tagKey.substr(3, 2));
      }
      if (t == d.tag) {
        d.inWorksheet = true;
        d.help = w.help;
        d.label = w.label;
      }
    }
  }
}

void CQuorvelView::BuildTabGroups() {
  tabGroups_.clear();
  std::vector<TabGroup> groups;
  if (defaultTabs_) {
    groups = tab_groups::DefaultGroups();
  } else {
    for (const WorksheetTab& t : customTabs_) groups.push_back(tab_groups::MakeGroup(t.caption, t.ranges));
  }
  for (const TabGroup& g : groups) {
    tabGroups_.emplace_back();
    tabGroups_.back() = g;
  }
}

void CQuorvelView::FillTabControl() {
  CTabCtrl* tabs = form_->Tabs();
  tabs->DeleteAllItems();
  for (auto it = tabGroups_.rbegin(); it != tabGroups_.rend(); ++it) tabs->InsertItem(0, it->caption);
  tabs->SetCurFocus(0);
}

void CQuorvelView::OnClickTab() {
  tabChange_ = true;
  ValidateLeftRow();
  if (dbName_.empty()) {
    tabChange_ = false;
    return;
  }
  expansionActive_ = false;
  if (form_->CellEditor()->isVisible()) form_->CellEditor()->hide();
  CMSFlexGrid& g = Grid();
  if (currentRow_ > 0) {
    grid_rows::SetRowHighlight(g, currentRow_, false);
    grid_rows::SetCellBold(g, currentRow_, grid_rows::kColName, false);
  }
  g.SetRow(0);
  currentRow_ = 0;
  BuildRows();
  PaintRows(0, 0);
  if (g.Rows() > 1 && !deleted_) {
    g.SetRow(1);
    currentRow_ = 1;
    grid_rows::SetRowHighlight(g, 1, true);
    highlightedRow_ = 1;
  }
  form_->Indicator1()->SetEmptyText();
  form_->Indicator2()->SetEmptyText();
  RunGridClickUnvalidated();
  tabChange_ = false;
}

void CQuorvelView::RunGridClickUnvalidated() {
  validateOnLeave_ = false;
  OnClickWorksheetGrid();
  validateOnLeave_ = true;
}
