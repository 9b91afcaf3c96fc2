// The record view's launch of the fixed-length field editor.
#include "editor/fixed_field_editor.h"
#include "editor/grid_rows.h"
#include "editor/marc_field_grid.h"
#include "editor/quorvel_view.h"

void CQuorvelView::EditFixedPositionField() {
  CMarcFieldGrid& g = Grid();
  if (RunFixedFieldEditor(session_, g, this))
    SetContentLength(static_cast<int>(g.TextMatrix(g.Row(), grid_rows::kColContent).size()));
}
