// The record view's text tools: the case of the cell editor's selection, moving a subfield row
// one place down or up within its field (cyclically), and the whole field text in a dialog.
#include "editor/field_text_dlg.h"
#include "editor/glyph_support.h"
#include "editor/grid_cell_edit.h"
#include "editor/marc_field_grid.h"
#include "editor/mfn_edit.h"
#include "editor/quorvel_view.h"
#include "editor/record_form.h"
#include "editor/tab_groups.h"
#include "editor/text_case.h"
#include "editor/view_hooks.h"
#include "platform/prompts.h"

using namespace grid_rows;

namespace {

// One row's cells of columns 1 to 5, with the glyph's cell font.
struct RowCells {
  std::string text[5];
  std::string glyphFont;
  float glyphSize = 0;
  bool glyphBold = false;
};

RowCells TakeCells(CMSFlexGrid& g, int row) {
  RowCells cells;
  for (int c = kColGlyph; c <= kColContent; ++c) cells.text[c - kColGlyph] = g.TextMatrix(row, c);
  const int keepRow = g.Row(), keepCol = g.Col();
  g.SetRow(row);
  g.SetCol(kColGlyph);
  cells.glyphFont = g.CellFontName();
  cells.glyphSize = g.CellFontSize();
  cells.glyphBold = g.CellFontBold();
  g.SetRow(keepRow);
  g.SetCol(keepCol);
  return cells;
}

void PutCells(CMSFlexGrid& g, int row, const RowCells& cells) {
  for (int c = kColGlyph; c <= kColContent; ++c) g.SetTextMatrix(row, c, cells.text[c - kColGlyph]);
  const int keepRow = g.Row(), keepCol = g.Col();
  g.SetRow(row);
  g.SetCol(kColGlyph);
  g.SetCellFontName(cells.glyphFont);
  g.SetCellFontSize(cells.glyphSize);
  g.SetCellFontBold(cells.glyphBold);
  g.SetRow(keepRow);
  g.SetCol(keepCol);
}

}  // namespace

void CQuorvelView::ApplyCaseTool(text_case::Tool tool) {
  CGridCellEdit* editor = form_->CellEditor();
  const std::string text = editor->Text();
  const auto [start, end] = editor->Selection();
  const std::string changed = text_case::ApplyToSelection(tool, text, start, end);
  if (changed == text) return;
  // Loading is no change of the cataloguer's: nothing follows until the edit is committed.
  editor->LoadText(changed);
  editor->Select(start, end);
}

void CQuorvelView::OnLowerCase() { ApplyCaseTool(text_case::Tool::Lower); }
void CQuorvelView::OnUpperCase() { ApplyCaseTool(text_case::Tool::Upper); }
void CQuorvelView::OnSentenceCase() { ApplyCaseTool(text_case::Tool::Sentence); }
void CQuorvelView::OnTitleCase() { ApplyCaseTool(text_case::Tool::Title); }
void CQuorvelView::OnToggleCase() { ApplyCaseTool(text_case::Tool::Toggle); }

void CQuorvelView::OnMoveSubfieldDown() { MoveSubfield(true); }
void CQuorvelView::OnMoveSubfieldUp() { MoveSubfield(false); }

void CQuorvelView::MoveSubfield(bool down) {
  if (!session_.IsOpen() || session_.Deleted()) return;
  CMarcFieldGrid& g = Grid();
  session_.MarkModified();
  form_->MfnBox()->SetBackColor(kMfnModified);
  const int r = g.Row();
  if (r < 1 || r >= g.Rows() || !IsSubfieldRow(g, r)) return;
  const int f = OwningFieldRow(g, r);
  int lastSub = f;
  while (lastSub + 1 < g.Rows() && IsSubfieldRow(g, lastSub + 1)) ++lastSub;
  const int t = down ? (r < lastSub ? r + 1 : f + 1) : (r > f + 1 ? r - 1 : lastSub);
  if (t == r) return;

  RowTable& rows = session_.Rows();
  const RowCells atR = TakeCells(g, r), atT = TakeCells(g, t);
  PutCells(g, r, atT);
  PutCells(g, t, atR);
  GridRowInfo& infoR = rows[static_cast<size_t>(r - 1)];
  GridRowInfo& infoT = rows[static_cast<size_t>(t - 1)];
  std::swap(infoR.tag, infoT.tag);
  std::swap(infoR.name, infoT.name);
  std::swap(infoR.content, infoT.content);
  g.RebuildFieldValue(f, r, g.TextMatrix(r, kColContent));
  g.RebuildFieldValue(f, t, g.TextMatrix(t, kColContent));

  const std::string tag = g.TextMatrix(f, kColTag);
  if (!session_.Settings().dotsPath.empty() && ViewHooks().applyPunctuation) {
    auto punctuate = [&](int row) {
      ViewHooks().applyPunctuation(g, tag, g.TextMatrix(f, kColContent), row, glyph_support::SubfieldOccurrence(g, row), nullptr);
      g.RebuildFieldValue(f, row, g.TextMatrix(row, kColContent));
    };
    // The subfield before the position whose follower changed.
    const int position = down ? r : t;
    if (position - f - 1 >= 2) {
      int p = position - 1;
      while (p > f && g.TextMatrix(p, kColContent).empty()) --p;
      if (p > f) punctuate(p);
    }
    punctuate(r);
    punctuate(t);
  }
  session_.ReplaceField(tab_groups::TagNumber(tag), glyph_support::EntryOccurrence(rows, f - 1), g.TextMatrix(f, kColContent));

  form_->MfnBox()->SetBackColor(kMfnNormal);
  GridRowRoles& roles = session_.Roles();
  g.SetRow(t);
  roles.current = t;
  if (roles.highlighted > 0 && roles.highlighted < g.Rows()) SetRowHighlight(g, roles.highlighted, false);
  SetRowHighlight(g, t, true);
  roles.highlighted = t;
}

void CQuorvelView::OnEditFieldInDialog() {
  CMarcFieldGrid& g = Grid();
  const int r = g.Row();
  if (!session_.IsOpen() || session_.Deleted() || r < 1 || r >= g.Rows() || !IsFieldRow(g, r)) return;
  GridRowRoles& roles = session_.Roles();
  const int h = roles.highlighted > 0 && roles.highlighted < g.Rows() ? roles.highlighted : r;
  CFieldTextDlg dialog(this);
  dialog.SetTitle(g.TextMatrix(h, kColTag) + " " + g.TextMatrix(h, kColName));
  dialog.SetText(g.TextMatrix(h, kColContent));
  if (platform::GetPrompts().RunDialog(dialog) != platform::IDOK) return;
  RowTable& rows = session_.Rows();
  if (r > static_cast<int>(rows.size())) return;
  const std::string text = dialog.GetText();
  rows[static_cast<size_t>(r - 1)].content = text;
  session_.ReplaceField(tab_groups::TagNumber(g.TextMatrix(r, kColTag)), glyph_support::EntryOccurrence(rows, r - 1), text);
  form_->MfnBox()->SetBackColor(kMfnModified);
  if (r == roles.expandedRow && roles.expansionActive) {
    g.SetCol(kColGlyph);
    OnClickWorksheetGrid();
  }
  PaintRows(r - 1, 0);
  SetRowHighlight(g, r, true);
  roles.highlighted = r;
}
