#pragma once
// CFdt21Dlg: the field definition editor (dialog template 168), run modally on the field
// definition table of the open catalogue. The definition list (grid 1095) lists every definition
// by tag and type code; the detail grid (1073) shows the one selected, field by field. Editar
// loads the highlighted definition, Guardar saves it with its checks, Agregar and Copiar start a
// new definition (a "???" row until saved), Eliminar deletes the highlighted one and removes its
// tag from the worksheets. OK keeps the changes; Cancel restores the table as it was when the
// dialog opened.
//
// The widgets only show the editor (Fdt21Editor) and forward the cataloguer's actions to it.
// Keys are the dialog's own: Tab does not move the focus, Enter does not press a button and Esc
// does not cancel.
#include <string>

#include "defs/fdt21_editor.h"
#include "defs/fdt_detail_grid.h"
#include "defs/fdt_indicator_dlg.h"
#include "defs/fdt_subfield_dlg.h"
#include "editor/grid_cell_edit.h"
#include "ui/dialog_base.h"

class CMSFlexGrid;
class QLabel;
class QPushButton;

class CFdt21Dlg : public ui::CDialogBase {
  Q_OBJECT

 public:
  enum : int {
    kTemplate = 168,
    kHeading = 1119,
    kListGrid = 1095,
    kDetailGrid = 1073,
    kCellEdit = 1047,
    kEditButton = 1096,
    kSaveButton = 1094,
    kDeleteButton = 1100,
    kCopyButton = 1097,
    kAddButton = 1098,
    kHelpButton = 1099,
    kOpenButton = 1101,
    kCancelButton = 1065,
  };
  static constexpr std::uint32_t kHighlight = 0xE9FFFF;

  explicit CFdt21Dlg(QWidget* parent = nullptr);

  std::string DialogName() const override { return "CFdt21Dlg"; }
  int RunModal() override;

  void SetFdtPath(const std::string& path) { paths_.table = path; }
  void SetSourceFdtPath(const std::string& path) { paths_.source = path; }
  void SetHelpPath(const std::string& path) { paths_.help = path; }
  void SetLdrBase(int base) { ldrBase_ = base; }
  void SetDatabaseName(const std::string& name) { databaseName_ = name; }

  Fdt21Editor& Editor() { return editor_; }
  CFdtDetailGrid& DetailGrid() { return detail_; }
  CMSFlexGrid& ListGrid() { return *list_; }
  CGridCellEdit& CellEdit() { return cellEdit_; }
  // The code the run ended with; 0 while it runs.
  int EndCode() const { return endCode_; }
  // Which grid has the keyboard: 1 the list, 2 the detail grid.
  int KeyboardGrid() const { return keyboardGrid_; }

  // The detail grid's click, also run after every move and commit.
  void OnClickDetailGrid();
  // The subfield or indicator editor of the current detail row (fdt21_dlg_value_editors.cpp).
  void OnOpenValueEditor();

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Finish(int code);
  // Shows what the editor holds: the list, and the detail rows when they changed.
  void Refresh();
  void FillList();
  void PaintListRow(int row, std::uint32_t back);
  void SetUpListColumns();
  // A command of the editor, then the refresh.
  template <class F>
  void Run(F command);
  bool HandleDialogKey(QKeyEvent* event);
  void OnClickDefinitionGrid();

  Fdt21Editor::Paths paths_;
  int ldrBase_ = 9999;
  std::string databaseName_;
  Fdt21Editor editor_;
  QLabel* heading_;
  CMSFlexGrid* list_;
  // The cell editor and its grid point at each other.
  CGridCellEdit cellEdit_;
  CFdtDetailGrid detail_;
  CFdtSubfieldDlg subfieldDlg_;
  CFdtIndicatorDlg indicatorDlg_;
  QPushButton* openButton_;
  int endCode_ = 0;
  int keyboardGrid_ = 1;
  int shownRows_ = -1;  // the version of the detail rows shown
};
