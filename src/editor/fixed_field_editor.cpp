/*
 * Runs the dialog on one grid row and compares the text it gives back with the text it was given;
 * only a difference is written, to the grid cell, the row table and the session's record in turn.
 */
#include "editor/fixed_field_editor.h"

#include "editor/fixed_field_dlg.h"
#include "editor/fixed_positions.h"
#include "editor/glyph_support.h"
#include "editor/grid_rows.h"
#include "editor/marc_field_grid.h"
#include "editor/record_session.h"
#include "editor/tab_groups.h"

bool RunFixedFieldEditor(CRecordSession& session, CMarcFieldGrid& grid, QWidget* parent) {
  using namespace grid_rows;
  const int r = grid.Row();
  RowTable& rows = session.Rows();
  // Grid row r shows rows[r - 1], so r may equal rows.size() but not be 0.
  if (r < 1 || r > static_cast<int>(rows.size())) return false;
  const std::string tag = grid.TextMatrix(r, kColTag);
  const PositionLayout layout = BuildPositionLayout(session.Dictionary(), tag, session.FixedCodes().CodeOf(tag));
  // Without a definition for the type code there are no positions to edit, and the field keeps
  // its value.
  if (!layout.found) return false;

  const std::string value = grid.TextMatrix(r, kColContent);
  std::string result;
  {
    CFixedFieldDlg dialog(session, parent);
    dialog.SetData(value, tag, layout.total);
    dialog.SetPositions(layout.positions);
    dialog.DoModal();
    // GetValue returns a reference into the dialog, so the text is copied before the block
    // destroys it.
    result = dialog.GetValue();
  }
  if (result == value) return true;
  grid.SetTextMatrix(r, kColContent, result);
  rows[static_cast<size_t>(r - 1)].content = result;
  session.ReplaceField(tab_groups::TagNumber(tag), glyph_support::EntryOccurrence(rows, r - 1), result);
  return true;
}
