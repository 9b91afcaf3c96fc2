#pragma once
// CCodigosDlg (dialog template 145): the code-list picker. A two-column grid of the codes of a
// code list (code, description; row 0 the header) sorted by description or by code, a quick
// search by the start of a code (case counting) and one by the start of a description (case
// ignored), and the sorted list of the chosen entries, filled by ">" or a double click and
// emptied by "<" and "<<". OK with nothing chosen takes the highlighted row; Cancel takes none.
// The rules are CodeListPicker's; the dialog shows them.
//
// Callers that only want the chosen codes use PickCodes below.
#include <string>
#include <vector>

#include "editor/code_list_picker.h"
#include "ui/dialog_base.h"

class CMSFlexGrid;
class QLineEdit;
class QListWidget;
class QRadioButton;

class CCodigosDlg : public ui::CDialogBase {
  Q_OBJECT

 public:
  enum : int {
    kTemplate = 145,
    kGrid = 1039,
    kFindCode = 1047,
    kFindDescription = 1064,
    kSortByCode = 1037,
    kSortByDescription = 1044,
    kAdd = 1101,
    kRemove = 1102,
    kRemoveAll = 1104,
    kChosenList = 1154,
    kChooseLabel = 1118,
    kFindDescriptionLabel = 1119,
    kFindCodeLabel = 1120,
  };

  explicit CCodigosDlg(QWidget* parent = nullptr);

  std::string DialogName() const override { return "CCodigosDlg"; }

  // The code-list entries ("code - description", at most CodeListPicker::kMaxEntries taken), the
  // window title and whether several codes may be chosen; before the dialog runs.
  void SetCodes(const std::vector<std::string>& entries, const std::string& caption, bool multiple);
  // Appends the chosen codes to out, in the order of the chosen list (none after Cancel).
  void GetSelected(std::vector<std::string>& out) const;
  // Runs the dialog modally through the prompts service.
  int DoModal();

  // The cataloguer's actions, as the controls call them.
  void OnClickGrid();
  void OnKeyPressGrid();
  void OnDblClickGrid();
  void OnSort(CodeListPicker::Column column);
  void OnFindCodeChanged();
  void OnFindDescriptionChanged();
  void OnAdd();
  void OnRemove();
  void OnRemoveAll();

  const CodeListPicker& Picker() const { return picker_; }
  CMSFlexGrid& Grid() { return *grid_; }
  // The grid row last highlighted (0: none).
  int RememberedRow() const { return remembered_; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void FillGrid();
  void SetRowBack(int row, std::uint32_t color);
  void Highlight(int row, bool clearOld);
  void ShowChosenList(int current);

  CodeListPicker picker_;
  std::string caption_;
  int remembered_ = 0;
  CMSFlexGrid* grid_;
  QLineEdit* findCode_;
  QLineEdit* findDescription_;
  QRadioButton* byCode_;
  QRadioButton* byDescription_;
  QListWidget* chosen_;
};

// Runs the code-list picker on a code list (the lines of SearchCodeList) with the wait cursor
// shown while it opens: the chosen codes in list order, none after Cancel.
std::vector<std::string> PickCodes(const std::vector<std::string>& entries, const std::string& caption, bool multiple,
                                   QWidget* parent);
