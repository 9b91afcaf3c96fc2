/*
 * Carries computed list contents into the form's widgets and keeps no state of its own: each call
 * gets the session and the form as arguments. Leader values and indicator items are worked out by
 * leader_panel and indicator_lists, while the code here decides what is cleared, selected, enabled
 * and coloured. The indicator path goes from a grid row to its field row, from that row's tag to a
 * dictionary definition, and from there to the two lists.
 */
#include "editor/record_panels.h"

#include "db/message_entries.h"
#include "db/message_table.h"
#include "editor/grid_rows.h"
#include "editor/indicator_lists.h"
#include "editor/leader_panel.h"
#include "editor/record_form.h"
#include "editor/record_session.h"
#include "editor/sorted_combo.h"
#include "editor/view_hooks.h"
#include "platform/codepage.h"

namespace {

// The open lists of positions 06, 07 and 17 are wide enough for their long descriptions.
constexpr int kWideListExtent = 1000;
constexpr bool kWideList[5] = {false, true, true, true, false};

// The label grid's value cell, its own colour included (the deleted look sets that one).
void SetLabelBack(CMSFlexGrid& label, std::uint32_t color) {
  // The cell colour applies to the grid's current cell, so row 0, column 1 is made current first.
  label.SetRow(0);
  label.SetCol(1);
  label.SetBackColor(color);
  label.SetCellBackColor(color);
}

void FillIndicatorList(CSortedCombo& combo, const indicator_lists::List& list) {
  using Select = indicator_lists::List::Select;
  combo.ResetContent();
  combo.setEnabled(list.enabled);
  for (const std::string& item : list.items) {
    const int pos = combo.AddString(item);
    if (list.select == Select::Item && item == list.selectText) combo.SetCurSel(pos);
  }
  // Position 0 and the prefix search refer to the finished list, so they wait until all items are
  // in. An exact item is selected as it is added, since AddString has just given its position.
  if (list.select == Select::First) combo.SetCurSel(0);
  if (list.select == Select::Prefix) combo.SelectString(list.selectText);
}

}  // namespace

void ShowLeaderPanel(CRecordSession& session, CRecordForm& form) {
  const leader_panel::Contents contents = leader_panel::Build(session);
  for (int i = 0; i < 5; ++i) {
    CSortedCombo* list = form.LeaderList(i);
    CMSFlexGrid* label = form.LeaderLabel(i);
    // A panel that is not enabled is greyed here but still refilled below, so its values can be
    // read though not changed.
    if (!contents.enabled) {
      list->setEnabled(false);
      SetLabelBack(*label, grid_rows::kDeletedGrey);
    }
    list->ResetContent();
    const leader_panel::Position& p = contents.positions[static_cast<size_t>(i)];
    label->SetTextMatrix(0, 1, p.label);
    for (const std::string& entry : p.entries) {
      const int pos = list->AddString(entry);
      // The entry itself, not one that differs only in case.
      if (!p.selected.empty() && entry == p.selected) list->SetCurSel(pos);
    }
    // Added after the loop, so this blank entry is not compared with the selected value.
    list->AddString(" ");
    if (contents.enabled) {
      list->setEnabled(true);
      if (kWideList[i]) list->SetHorizontalExtent(kWideListExtent);
      SetLabelBack(*label, grid_rows::kWhite);
    }
  }
}

// Type codes are compared without regard to case, tags exactly: code "a" matches a definition with
// "A". The loop runs on after a match, which is what makes the last one win. The pointer leads
// into the dictionary's entries, so it should be used before the dictionary is reloaded or
// cleared.
const FieldDef* IndicatorDefinition(CRecordSession& session, const std::string& tag) {
  const std::string code = platform::UpperWin1252(session.FixedCodes().CodeOf(tag));
  const FieldDef* found = nullptr;
  for (const FieldDef& d : session.Dictionary().Entries()) {
    if (d.tag == tag && platform::UpperWin1252(d.typeCode) == code) found = &d;
  }
  return found;
}

void RefreshIndicatorLists(CRecordSession& session, CRecordForm& form, int row) {
  CMSFlexGrid& grid = *form.FieldGrid();
  CSortedCombo* first = form.Indicator1();
  CSortedCombo* second = form.Indicator2();
  if (row == 0) {
    first->setEnabled(false);
    second->setEnabled(false);
    return;
  }
  // An index outside the grid leaves both lists as they are, and the check comes before the row's
  // kind is read from the grid.
  if (row < 0 || row >= grid.Rows()) return;
  if (grid_rows::IsSubfieldRow(grid, row)) {
    // The lists keep what the field row gave them; a list its field has no values for stays off.
    const int f = grid_rows::OwningFieldRow(grid, row);
    // Without an owning field row there is no tag to look up, and the null definition goes to
    // Enabled just like that of a tag the dictionary does not have.
    const FieldDef* d = f > 0 ? IndicatorDefinition(session, grid.TextMatrix(f, grid_rows::kColTag)) : nullptr;
    first->setEnabled(indicator_lists::Enabled(d, 1));
    second->setEnabled(indicator_lists::Enabled(d, 2));
    return;
  }
  // A row that is neither a subfield nor a field row also changes nothing, so the lists go on
  // showing the last field.
  if (!grid_rows::IsFieldRow(grid, row)) return;
  const FieldDef* d = IndicatorDefinition(session, grid.TextMatrix(row, grid_rows::kColTag));
  const indicator_lists::Lists lists = indicator_lists::ForField(
      d, grid.TextMatrix(row, grid_rows::kColContent), Msg(msg::kIndicatorBlankItem), Msg(msg::kIndicatorBlankStart));
  FillIndicatorList(*first, lists.first);
  FillIndicatorList(*second, lists.second);
}

void InstallRecordPanels(RecordViewHooks& hooks) {
  // Both functions take all they need as arguments, so the hooks can be set before any session or
  // form exists.
  hooks.showLeader = ShowLeaderPanel;
  hooks.refreshIndicators = RefreshIndicatorLists;
}
