// The record view's grid-click action and the expansion of a field row into one row per subfield.
#include "editor/marc_field_grid.h"
#include "editor/quorvel_view.h"
#include "editor/record_form.h"
#include "editor/sorted_combo.h"
#include "editor/view_hooks.h"

namespace {

using namespace grid_rows;


}  // namespace

void CQuorvelView::OnClickWorksheetGrid() {
  GridRowRoles& roles = session_.Roles();
  if (roles.validateOnLeave) ValidateLeftRow();
  if (session_.Deleted()) return;
  CMSFlexGrid& g = Grid();
  int r = g.Row();
  const int c = g.Col();
  if (r == 0) {
    form_->Indicator1()->setEnabled(false);
    form_->Indicator2()->setEnabled(false);
    return;
  }
  const bool keepBold = IsSubfieldRow(g, r) && CellBold(g, r, kColName) && roles.highlighted != roles.expandedRow;
  roles.clicked = r;
  if (roles.highlighted >= g.Rows()) roles.highlighted = g.Rows() - 1;
  const int h = roles.highlighted;
  if (roles.current > 0) {
    if (r != h) {
      SetRowHighlight(g, h, false);
      if (IsFieldRow(g, h)) SetCellBold(g, h, kColName, false);
    }
    const int e = roles.expandedRow;
    if (roles.expansionActive && IsFieldRow(g, r) && r != e) {
      SetCellBold(g, e < g.Rows() ? e : r, kColName, false);
      for (int s = e + 1; s < g.Rows() && !IsFieldRow(g, s); ++s) {
        if (s != r) SetCellBold(g, s, kColName, false);
      }
    } else if (roles.expansionActive && !keepBold && (r == e || IsSubfieldRow(g, r))) {
      SetCellBold(g, e, kColName, true);
      for (int s = e + 1; s < g.Rows() && IsSubfieldRow(g, s); ++s) SetCellBold(g, s, kColName, true);
    }
    g.SetCol(c);
  }
  roles.current = roles.highlighted = r;
  SetRowHighlight(g, r, true);

  const FieldDef* d = session_.Dictionary().FirstOf(g.TextMatrix(r, kColTag));
  form_->HelpLine()->SetTextMatrix(0, 0, d ? d->help : std::string());
  SetContentLength(static_cast<int>(g.TextMatrix(r, kColContent).size()));
  if (ViewHooks().refreshIndicators) ViewHooks().refreshIndicators(session_, *form_, r);

  bool acted = true;
  const std::string cell = c <= kColRepeat ? g.TextMatrix(r, c) : std::string();
  if (!cell.empty()) {
    const char glyph = cell[0];
    if (cell == kExpandGlyph && c == kColGlyph && IsFieldRow(g, r)) {
      ExpandOrCollapse(r);
    } else if (glyph == '?' || glyph == '%' || glyph == '=' || glyph == '<') {
      if (ViewHooks().glyphAction) acted = ViewHooks().glyphAction(session_, Grid(), glyph);
    }
  }
  if (acted) roles.previous = roles.current;
}

void CQuorvelView::ExpandOrCollapse(int r) {
  CMSFlexGrid& g = Grid();
  GridRowRoles& roles = session_.Roles();
  if (roles.expansionActive && r == roles.expandedRow) {
    roles.expansionActive = false;
    session_.BuildRows(false);
    PaintRows(r - 1, 0);
    roles.highlighted = r;
    SetRowHighlight(g, r, true);
    return;
  }
  int n = 0;
  int paintFrom = r - 1;
  if (roles.expansionActive) {
    const int e = roles.expandedRow;
    session_.BuildRows(false);
    if (e < r) {
      r -= roles.expandedCount;
      paintFrom = e - 1;
    }
    n = session_.ExpandSubfieldRows(r);
  } else {
    roles.expansionActive = true;
    n = session_.ExpandSubfieldRows(r);
  }
  PaintRows(paintFrom, 0);
  const int t = g.TopRow();
  const int k = roles.current;
  if (n - t + k >= 14 && g.Rows() - t >= n + 15) g.SetTopRow(t + n);
  if (roles.highlighted < g.Rows()) SetRowHighlight(g, roles.highlighted, false);
  g.SetRow(r + 1);
  roles.current = roles.highlighted = r + 1;
  SetRowHighlight(g, r + 1, true);
  SetContentLength(static_cast<int>(g.TextMatrix(r + 1, kColContent).size()));
}

void CQuorvelView::RunClickAction(int row) {
  // Run by the program, not by a click on a glyph: on the content column no glyph acts.
  if (row >= 0) Grid().SetRow(row);
  Grid().SetCol(kColContent);
  OnClickWorksheetGrid();
}

void CQuorvelView::RunGridClickUnvalidated() {
  GridRowRoles& roles = session_.Roles();
  roles.validateOnLeave = false;
  RunClickAction(-1);
  roles.validateOnLeave = true;
}
