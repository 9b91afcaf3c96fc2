#pragma once
// CPftEditDlg (dialog template 196): the name and the script of one stored print format. The name
// is read-only when the dialog opens with one (names are fixed once stored); the script is a
// multi-line edit. Each change of either edit updates the matching member and sets the changed
// flag, so an untouched member keeps its bytes exactly.
//
// The script edit shows line ends as the widget keeps them and hands typed lines back ending in
// CR LF, as stored scripts have them.
#include <string>

#include "ui/dialog_base.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

class CPftEditDlg : public ui::CDialogBase {
  Q_OBJECT

 public:
  enum : int { kTemplate = 196, kNameEdit = 1049, kNameLabel = 1116, kScriptEdit = 1047, kScriptLabel = 1115 };

  explicit CPftEditDlg(QWidget* parent = nullptr);

  std::string DialogName() const override { return "CPftEditDlg"; }

  void SetName(const std::string& name) { name_ = name; }
  const std::string& Name() const { return name_; }
  void SetScript(const std::string& script) { script_ = script; }
  const std::string& Script() const { return script_; }
  bool Changed() const { return changed_; }

 protected:
  void OnInitDialog() override;

 private:
  std::string name_, script_;
  bool changed_ = false;
  QLabel* nameLabel_;
  QLineEdit* nameEdit_;
  QLabel* scriptLabel_;
  QPlainTextEdit* scriptEdit_;
};
