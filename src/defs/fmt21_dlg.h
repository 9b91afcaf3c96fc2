#pragma once
// CFmt21Dlg (dialog template 190): the worksheet editor, run modally on the worksheets of the
// open catalogue. Combo 1000 chooses the worksheet; list 1099 holds the defined fields not in it
// and list 1100 those in it, moved between them by ">", "<", ">>" and "<<"; button 3 edits the
// focused line of list 1100, button 8 the tabs; edits 1047, 1049, 1048 and 1050 hold the
// validation format, the start and end procedures and the selection condition. New, save,
// delete and help are buttons 4, 5, 6 and 7. OK asks to save a modified worksheet; Cancel drops
// what is not saved. The run always ends with IDOK.
//
// The widgets only show the editor (Fmt21Editor) and forward the cataloguer's actions to it.
#include <string>

#include "defs/fmt21_editor.h"
#include "defs/fmt_line_dlg.h"
#include "defs/fmt_new_sheet_dlg.h"
#include "defs/fmt_tabs_dlg.h"
#include "ui/dialog_base.h"

class QComboBox;
class QListWidget;
class QPlainTextEdit;

class CFmt21Dlg : public ui::CDialogBase {
  Q_OBJECT

 public:
  enum : int {
    kTemplate = 190,
    kWorksheets = 1000,
    kOtherList = 1099,
    kSheetList = 1100,
    kAdd = 1101,
    kRemove = 1102,
    kAddAll = 1103,
    kRemoveAll = 1104,
    kEditLine = 3,
    kNew = 4,
    kSave = 5,
    kDelete = 6,
    kHelp = 7,
    kTabs = 8,
    kValidationEdit = 1047,
    kStartProcEdit = 1049,
    kEndProcEdit = 1048,
    kConditionEdit = 1050,
    kValidationStatic = 1108,
    kStartProcStatic = 1109,
    kEndProcStatic = 1110,
    kConditionStatic = 1111,
  };

  explicit CFmt21Dlg(QWidget* parent = nullptr);

  std::string DialogName() const override { return "CFmt21Dlg"; }

  void SetWorksheetDbPath(const std::string& path) { paths_.worksheets = path; }
  void SetFdtDbPath(const std::string& path) { paths_.definitions = path; }
  void SetHelpFilePath(const std::string& path) { paths_.help = path; }
  // The record view's field dictionary and database name.
  void SetDictionary(const CFieldDictionary* dictionary) { dictionary_ = dictionary; }
  void SetDatabaseName(const std::string& name) { databaseName_ = name; }

  Fmt21Editor& Editor() { return editor_; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  // Shows what the editor holds.
  void Refresh();
  void ShowCombo();
  void ShowList(QListWidget* list, const FmtListState& state);
  void ShowTexts();
  std::vector<int> SelectedRows(QListWidget* list) const;
  int TopRow(QListWidget* list) const;

  void OnChoose(int index);
  void OnAdd();
  void OnRemove();
  void OnEditLine();
  void OnTabs();
  void OnNewWorksheet();

  Fmt21Editor::Paths paths_;
  const CFieldDictionary* dictionary_ = nullptr;
  std::string databaseName_;
  Fmt21Editor editor_;
  QComboBox* combo_;
  QListWidget* others_;
  QListWidget* sheet_;
  QPlainTextEdit* texts_[4];
  CFmtLineDlg* lineDlg_;
  CFmtTabsDlg* tabsDlg_;
  CFmtNewSheetDlg* newDlg_;
};
