// The record view's grid rows: building the row table from the working record, painting it, and
// showing a record with the worksheet that suits it.
#include <QApplication>

#include "db/codepage_conversion.h"
#include "db/definition_loaders.h"
#include "db/worksheet_loader.h"
#include "db/message_table.h"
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

constexpr int kContentHeader = 310;
constexpr int kNameHeader = 311;
constexpr int kTagHeader = 312;
constexpr int kDeletedHelp = 106;
constexpr const char* kLockedHelp =
    "This record is being edited elsewhere (locked by another user or workstation); it is shown read-only.";
constexpr int kFieldBufferSize = 65536;

grid_rows::IndicatorUse UseOf(const std::array<IndicatorValue, kMaxIndicatorValues>& values, int count) {
  grid_rows::IndicatorUse use;
  use.hasValues = count > 0;
  for (int i = 0; i < count && i < kMaxIndicatorValues; ++i) {
    if (values[static_cast<size_t>(i)].value == "?") use.hasQuestion = true;
  }
  return use;
}

bool SameTypeCode(const std::string& a, const std::string& b) {
  return platform::UpperWin1252(a) == platform::UpperWin1252(b);
}

}  // namespace

void CQuorvelView::SetupGridColumns() {
  grid_rows::SetupColumns(Grid(), Msg(kTagHeader), Msg(kNameHeader), Msg(kContentHeader));
}

void CQuorvelView::BuildRows() {
  if (!tabChange_ && !startProc_.empty()) {
    std::string message = db_.RunProcFormat(startProc_);
    if (!message.empty()) platform::ShowMessage(message + "\n\n" + ConvertDbToWindows(startProc_), platform::MB_OK);
  }
  rows_.clear();
  form_->RecordLength()->SetTextMatrix(0, 0, std::to_string(db_.GetRecordLength()));
  recordCount_ = db_.GetLastMfn();
  if (recordCount_ == 0 && !newRecord_) {
    form_->MfnBox()->SetWindowText("0");
    form_->MfnBox()->SetBackColor(grid_rows::kMfnNormal);
    return;
  }
  const std::vector<FieldDef>& defs = dictionary_.Entries();
  bool anyMarked = false;
  for (const FieldDef& d : defs) anyMarked = anyMarked || d.inWorksheet;
  if (!anyMarked) return;
  const int t = form_->Tabs()->CurFocus();
  if (t < 0 || t >= static_cast<int>(tabGroups_.size())) return;
  const TabGroup& group = tabGroups_[static_cast<size_t>(t)];
  std::vector<char> buffer(kFieldBufferSize);
  for (size_t i = 0; i < defs.size(); ++i) {
    const FieldDef& d = defs[i];
    if (d.tag.size() >= 4 || !d.inWorksheet) continue;
    const int tag = tab_groups::TagNumber(d.tag);
    if (!group.Contains(tag)) continue;
    const int n = db_.GetOccurrenceCount(tag);
    if (d.fixedLength != 0) {
      std::string code = fixedCodes_.CodeOrAdd(d.tag, d.typeCode);
      if (!SameTypeCode(d.typeCode, code)) continue;
    }
    if (n <= 0) {
      if (showEmptyRows_) AddRow(0, static_cast<int>(i), d.indicator1Count > 0 ? "##" : "");
      continue;
    }
    const grid_rows::IndicatorUse first = UseOf(d.indicator1, d.indicator1Count);
    const grid_rows::IndicatorUse second = UseOf(d.indicator2, d.indicator2Count);
    for (int occ = 1; occ <= n; ++occ) {
      buffer[0] = '\0';
      db_.GetField(tag, 0, occ, buffer.data(), kFieldBufferSize);
      AddRow(0, static_cast<int>(i), grid_rows::AdjustOccurrenceText(buffer.data(), first, second));
    }
  }
}

void CQuorvelView::AddRow(int /*row*/, int definition, const std::string& content) {
  const FieldDef& d = dictionary_.Entries()[static_cast<size_t>(definition)];
  GridRowInfo e;
  e.fieldRow = 1;
  e.repeatable = d.repeatable != 0 ? 1 : 0;
  e.glyphKind = d.fixedLength != 0 ? 0 : d.subfields[0].kind;
  e.tag = d.tag;
  e.name = d.label;
  e.content = content;
  e.hasSubfields = d.hasSubfields != 0 ? 1 : 0;
  e.fixedLength = d.fixedLength;
  rows_.push_back(std::move(e));
}

void CQuorvelView::PaintRows(int first, int last) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  grid_rows::PaintState state;
  state.deleted = deleted_;
  state.expansionActive = expansionActive_;
  state.expandedRow = expandedRow_;
  state.highlightedRow = highlightedRow_;
  if (!grid_rows::PaintRows(Grid(), rows_, first, last, state)) {
    currentRow_ = 0;
  } else {
    form_->HelpLine()->SetTextMatrix(0, 0, ReadOnlyHelpText());
  }
  QApplication::restoreOverrideCursor();
}

std::string CQuorvelView::ReadOnlyHelpText() const {
  if (!deleted_) return {};
  return unreadable_ ? kLockedHelp : Msg(kDeletedHelp);
}

void CQuorvelView::DisplayCurrentRecord() {
  RestoreMfnBox();
  CSortedCombo* list = form_->WorksheetList();
  std::string name = list->GetLBText(worksheetIndex_);
  if (FindWorksheet(db_, worksheetLines_, customTabs_, fmtPath_, name, startProc_, endProc_, validation_, false)) {
    list->SetCurSel(worksheet_list::ChosenPosition(worksheetItems_, name));
    ApplyWorksheet();
  } else {
    // No worksheet suits the record: it is shown as with the entry for no worksheet, every
    // field of the dictionary, so that it stays visible and editable.
    list->SetCurSel(0);
    UseNoWorksheet();
  }
  ShowLeader();
  FillTabControl();
  BuildRows();
  PaintRows(0, 0);
  FinishShownRows();
}

void CQuorvelView::FinishShownRows() {
  CMSFlexGrid& g = Grid();
  if (expansionActive_) {
    for (int r = expandedRow_; r >= 1 && r < g.Rows() && grid_rows::CellBold(g, r, grid_rows::kColName); ++r) {
      grid_rows::SetCellBack(g, r, grid_rows::kColName, grid_rows::kWhite);
      grid_rows::SetCellBold(g, r, grid_rows::kColName, false);
    }
  } else if (currentRow_ < g.Rows()) {
    grid_rows::SetCellBold(g, currentRow_, grid_rows::kColName, false);
  }
  if (g.Rows() > 1 && !deleted_) {
    g.SetRow(1);
    currentRow_ = 1;
    grid_rows::SetRowHighlight(g, 1, true);
    highlightedRow_ = 1;
    const bool expandable = g.TextMatrix(1, grid_rows::kColGlyph) == grid_rows::kExpandGlyph;
    SetContentLength(expandable ? 0 : static_cast<int>(g.TextMatrix(1, grid_rows::kColContent).size()));
  } else {
    g.SetRow(0);
    SetContentLength(0);
    currentRow_ = 0;
  }
  RunGridClickUnvalidated();
}

void CQuorvelView::SetContentLength(int length) {
  form_->ContentLength()->SetTextMatrix(0, 0, std::to_string(length));
}
