#pragma once
// Opening a value editor on a row of the field definition editor's detail grid, without widgets:
// what the subfield editor (a 100 row) or the indicator editor (a 015 or 016 row) is given, and
// the row's new value after OK. The dialog (CFdt21Dlg::OnOpenValueEditor) runs the editors.
// Internal to src/defs.
#include <string>
#include <vector>

#include "defs/fdt_subfield_def.h"

class FdtDetailRows;

enum class FdtValueEditor { None, Indicator, Subfield };
// The editor of detail row r: none for row 0, a row past the end or a row of another tag.
FdtValueEditor ValueEditorOfRow(const FdtDetailRows& rows, int r);

struct FdtSubfieldEditorInput {
  FdtSubfieldDef values;
  std::string tag;
  std::string hasSubfields;  // the first 006 row
  std::string fixedLength;   // the first 020 row
  std::vector<std::string> otherCodes;  // ^c of every other 100 row that has one
  std::vector<std::string> otherNames;  // ^n of every other 100 row that has one
};
// The values of 100 row r as the subfield editor opens on them: all empty, o "1", then the
// row's subfields; r "0" for a fixed length, r and l "0" for a definition without subfields.
FdtSubfieldEditorInput PrepareSubfieldEditor(const FdtDetailRows& rows, int r);

// Row r's value replaced by an editor's result (its value cell repainted by the caller): true
// when it differs from the old one, so that the definition counts as modified.
bool ApplyEditedValue(FdtDetailRows& rows, int r, const std::string& value);
