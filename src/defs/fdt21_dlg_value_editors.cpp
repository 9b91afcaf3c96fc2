// CFdt21Dlg::OnOpenValueEditor: the subfield editor for a 100 row and the indicator editor for a
// 015 or 016 row of the detail grid, run on the current row; OK puts the occurrence they give
// back into the row and its value cell.
#include "defs/fdt21_dlg.h"
#include "defs/fdt_value_editing.h"
#include "platform/prompts.h"

void CFdt21Dlg::OnOpenValueEditor() {
  FdtDetailRows& rows = editor_.Rows();
  const int r = detail_.CurrentRow();
  std::string value;
  switch (ValueEditorOfRow(rows, r)) {
    case FdtValueEditor::None: return;
    case FdtValueEditor::Indicator: {
      const FdtIndicatorValue old = FdtIndicatorValue::FromOccurrence(rows.Row(r).value);
      indicatorDlg_.SetValues(old.value, old.text, rows.Row(r).tag);
      if (platform::GetPrompts().RunDialog(indicatorDlg_) != platform::IDOK) return;
      FdtIndicatorValue edited;
      indicatorDlg_.GetValues(edited.value, edited.text);
      value = edited.ToOccurrence();
      break;
    }
    case FdtValueEditor::Subfield: {
      const FdtSubfieldEditorInput in = PrepareSubfieldEditor(rows, r);
      subfieldDlg_.SetValues(in.values, in.tag, in.hasSubfields, in.fixedLength);
      subfieldDlg_.SetOtherCodes(in.otherCodes);
      subfieldDlg_.SetOtherNames(in.otherNames);
      if (platform::GetPrompts().RunDialog(subfieldDlg_) != platform::IDOK) return;
      FdtSubfieldDef edited;
      subfieldDlg_.GetValues(edited);
      value = edited.ToOccurrence();
      break;
    }
  }
  if (ApplyEditedValue(rows, r, value)) editor_.SetModified(true);
  detail_.SetTextMatrix(r, CFdtDetailGrid::kColValue, value);
}
