#pragma once
// CFixedFieldDlg (dialog template 148): the fixed-length field editor. The positions of the
// field (CPositionGrid: label, kind glyph, value) and, above them, a one-row character grid with
// one column per character of the field, the characters of the selected position in red on
// pale green. A code-list position opens the code-list picker on its code table (a database
// linked to the catalogue); a click on its "<" glyph opens it at once.
//
// OK joins the positions back into the value and queues the record's "Updated" change-log entry
// when none is queued; Cancel, Esc and the close box keep the value as it was given. The dialog
// never touches the record or its modified flag: its caller stores a changed value.
#include <cstdint>
#include <string>
#include <vector>

#include "editor/fixed_field_model.h"
#include "editor/grid_cell_edit.h"
#include "editor/position_grid.h"
#include "ui/dialog_base.h"

class CMSFlexGrid;
class CRecordSession;
class QLineEdit;

class CFixedFieldDlg : public ui::CDialogBase {
  Q_OBJECT

 public:
  enum : int {
    kTemplate = 148,
    kCharacterGrid = 1062,
    kDescription = 1061,
    kPositionGrid = 1048,
    kCellEdit = 1047,
    kEnterSink = 1052,
    kCancelButton = 1065,
  };

  CFixedFieldDlg(CRecordSession& session, QWidget* parent = nullptr);
  ~CFixedFieldDlg() override;

  std::string DialogName() const override { return "CFixedFieldDlg"; }

  // The field's value, its tag and the positions' total length, then its positions; before the
  // dialog runs.
  void SetData(const std::string& value, const std::string& tag, int totalLength);
  void SetPositions(std::vector<PositionDef> positions) { positions_ = std::move(positions); }
  // The value: as given until OK, then the value rebuilt from the positions.
  const std::string& GetValue() const { return value_; }
  int DoModal();

  // The cataloguer's actions, as the controls call them.
  void OnClickPositionGrid();
  void OnCancelButton();

  FixedFieldModel& Model() { return model_; }
  CPositionGrid& PositionGrid() { return grid_; }
  CMSFlexGrid& CharacterGrid() { return *characters_; }
  CGridCellEdit& CellEdit() { return cellEdit_; }
  int SelectedRow() const { return selectedRow_; }

  // For the position grid: the character grid shows the joined values (or the values with the
  // given row's text while it is typed), the characters of a row's position marked.
  void ShowCharacters();
  void ShowCharactersWhileTyping(int row, const std::string& text);
  void MarkCharacters(int row);
  // Column 2 of every row shows its position's value.
  void ShowValues();
  // A code-list position: its codes are offered and the choice taken into the position.
  void ChooseCode(int row);

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void FillCharacters(const std::string& characters);
  void FillPositionRows();
  void SetValueBack(int row, std::uint32_t color);

  CRecordSession& session_;
  std::string value_;
  std::string tag_;
  int totalLength_ = 0;
  int selectedRow_ = 0;
  std::vector<PositionDef> positions_;
  FixedFieldModel model_;
  CMSFlexGrid* characters_;
  QLineEdit* description_;
  // The editor first: the grid connects to it when it is made.
  CGridCellEdit cellEdit_;
  CPositionGrid grid_;
};
