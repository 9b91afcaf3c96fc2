#pragma once
// CFmtNewSheetDlg (dialog template 204): the name of a new worksheet. OK refuses a name equal,
// ignoring case, to one of the names not allowed (the empty name among them) and stays open;
// Cancel empties the name.
#include <string>
#include <vector>

#include "ui/dialog_base.h"

class QLineEdit;

class CFmtNewSheetDlg : public ui::CDialogBase {
  Q_OBJECT

 public:
  enum : int { kTemplate = 204, kNameStatic = 1131, kNameEdit = 1116 };

  explicit CFmtNewSheetDlg(QWidget* parent = nullptr);

  std::string DialogName() const override { return "CFmtNewSheetDlg"; }

  void SetNamesNotAllowed(std::vector<std::string> names) { notAllowed_ = std::move(names); }
  const std::string& Name() const { return name_; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  std::vector<std::string> notAllowed_;
  std::string name_;
  QLineEdit* nameEdit_;
};
