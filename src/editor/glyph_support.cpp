/*
 * Stateless helpers that number occurrences by counting equal tags above an entry or row, drop a
 * field's subfield entries and find the enclosing form.
 */
#include "editor/glyph_support.h"

#include "db/field_dictionary.h"
#include "editor/record_form.h"
#include "ui/msflexgrid.h"

namespace glyph_support {




// Counts from 1: with tags 020, 020, 100, 020, entry 3 is occurrence 3.
int EntryOccurrence(const RowTable& rows, int entry) {
  int occ = 1;
  for (int i = 0; i < entry && i < static_cast<int>(rows.size()); ++i) {
    if (rows[static_cast<size_t>(i)].tag == rows[static_cast<size_t>(entry)].tag) ++occ;
  }
  return occ;
}

int SubfieldOccurrence(const CMSFlexGrid& grid, int row) {
  const std::string tag = grid.TextMatrix(row, grid_rows::kColTag);
  int occ = 1;
  // Stopping at the field row keeps the count within one field.
  for (int r = row - 1; r >= 1 && grid_rows::IsSubfieldRow(grid, r); --r) {
    if (grid.TextMatrix(r, grid_rows::kColTag) == tag) ++occ;
  }
  return occ;
}

void EraseSubfieldEntries(RowTable& rows, int fieldEntry) {
  if (fieldEntry < 0 || fieldEntry >= static_cast<int>(rows.size())) return;
  auto first = rows.begin() + fieldEntry + 1;
  auto last = first;
  while (last != rows.end() && last->fieldRow == 0) ++last;
  // The field's own entry stays, and so does the next one with a nonzero fieldRow.
  rows.erase(first, last);
}

CRecordForm* FormOf(QWidget* widget) {
  for (QWidget* w = widget; w; w = w->parentWidget()) {
    if (auto* form = qobject_cast<CRecordForm*>(w)) return form;
  }
  return nullptr;
}

}  // namespace glyph_support
