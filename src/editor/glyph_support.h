#pragma once
// Internal to src/editor: row-table and grid helpers shared by the glyph actions.
#include <string>

#include "editor/grid_rows.h"

class CFieldDictionary;
class CMSFlexGrid;
class CRecordForm;
class QWidget;
struct FieldDef;
struct SubfieldDef;

namespace glyph_support {

// The field occurrence row-table entry `entry` shows: 1 + the entries before it with its tag.
int EntryOccurrence(const RowTable& rows, int entry);
// The occurrence of the code of a subfield row among the subfield rows above it, up to its field
// row.
int SubfieldOccurrence(const CMSFlexGrid& grid, int row);
// Removes the subfield entries that follow entry fieldEntry.
void EraseSubfieldEntries(RowTable& rows, int fieldEntry);
// The record form a widget lies on; nullptr when none.
CRecordForm* FormOf(QWidget* widget);

}  // namespace glyph_support
