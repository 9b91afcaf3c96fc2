#pragma once
// CFmtLineDlg (dialog template 192): the properties of one worksheet line. The key is shown
// only. Default content and quick help are held and shown with "^" where they are stored with
// "@", and handed back stored. OK refuses a label or a validation holding "^". Each change of an
// edit or the check box sets the changed flag.
#include <string>

#include "ui/dialog_base.h"

class QCheckBox;
class QLineEdit;

class CFmtLineDlg : public ui::CDialogBase {
  Q_OBJECT

 public:
  enum : int {
    kTemplate = 192,
    kKeyEdit = 1047,
    kLabelEdit = 1108,
    kLabelStatic = 1109,
    kMandatoryCheck = 1107,
    kDefaultEdit = 1103,
    kDefaultStatic = 1104,
    kHelpEdit = 1105,
    kHelpStatic = 1106,
    kValidationEdit = 1112,
    kValidationStatic = 1113,
  };

  explicit CFmtLineDlg(QWidget* parent = nullptr);

  std::string DialogName() const override { return "CFmtLineDlg"; }

  void SetKey(const std::string& key);
  const std::string& Key() const { return key_; }
  void SetLabel(const std::string& label) { label_ = label; }
  const std::string& Label() const { return label_; }
  void SetMandatory(bool mandatory) { mandatory_ = mandatory; }
  bool Mandatory() const { return mandatory_; }
  // Stored forms ("@" for "^").
  void SetDefaultContent(const std::string& stored);
  std::string DefaultContent() const;
  void SetHelp(const std::string& stored);
  std::string Help() const;
  void SetValidation(const std::string& validation) { validation_ = validation; }
  const std::string& Validation() const { return validation_; }
  bool Changed() const { return changed_; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  QLineEdit* AddEdit(int id, std::string* member);

  std::string key_, label_, defaultContent_, help_, validation_;
  bool mandatory_ = false;
  bool changed_ = false;
  QLineEdit* keyEdit_;
  QCheckBox* mandatoryCheck_;
};
