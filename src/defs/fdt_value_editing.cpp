/*
 * Decides which editor fits a detail row, gathers that editor's input from the whole grid and puts
 * its result back. The grid stays the only store: the input is a copy, and nothing changes until
 * ApplyEditedValue.
 */
#include "defs/fdt_value_editing.h"

#include "db/fdt21_record.h"
#include "db/subfields.h"
#include "defs/fdt_detail_rows.h"
#include "defs/fdt_subfield_checks.h"

FdtValueEditor ValueEditorOfRow(const FdtDetailRows& rows, int r) {
  if (r < 1 || r > rows.Count()) return FdtValueEditor::None;
  switch (DecimalValue(rows.Row(r).tag)) {
    case fdt21::kIndicator1:
    case fdt21::kIndicator2: return FdtValueEditor::Indicator;
    case fdt21::kSubfield: return FdtValueEditor::Subfield;
    default: return FdtValueEditor::None;
  }
}

// Row r must be one for which ValueEditorOfRow gives Subfield; the range is not checked again
// here.
FdtSubfieldEditorInput PrepareSubfieldEditor(const FdtDetailRows& rows, int r) {
  FdtSubfieldEditorInput in;
  in.tag = rows.Row(r).tag;
  in.hasSubfields = rows.FirstValue(fdt21::kHasSubfields);
  in.fixedLength = rows.FirstValue(fdt21::kFixedLength);
  for (int k = 1; k <= rows.Count(); ++k) {
    // Row r is left out, or its own code and name would count as taken.
    if (k == r || DecimalValue(rows.Row(k).tag) != fdt21::kSubfield) continue;
    const std::string& other = rows.Row(k).value;
    if (const auto code = FindSubfield(other, 'c')) in.otherCodes.emplace_back(*code);
    if (const auto name = FindSubfield(other, 'n')) in.otherNames.emplace_back(*name);
  }
  in.values = FdtSubfieldDef::FromOccurrence(rows.Row(r).value);
  // Comes last, so that the values fixed by the kind win over those the row stores.
  ApplyKindValues(in.values, DefinitionKind(in.fixedLength, in.hasSubfields));
  return in;
}

bool ApplyEditedValue(FdtDetailRows& rows, int r, const std::string& value) {
  if (r < 1 || r > rows.Count()) return false;
  const bool changed = rows.Row(r).value != value;
  rows.Row(r).value = value;
  return changed;
}
