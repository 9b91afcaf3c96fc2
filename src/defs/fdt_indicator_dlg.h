#pragma once
// CFdtIndicatorDlg (dialog template 211): one value of an indicator of a field definition (a 015
// or 016 occurrence): the value and its descriptive text. OK checks nothing. A "^" typed into
// either edit is removed with a warning.
// Internal to src/defs.
#include <string>

#include "ui/dialog_base.h"

class FdtDelimiterGuard;
class QLabel;
class QLineEdit;

class CFdtIndicatorDlg : public ui::CDialogBase {
  Q_OBJECT

 public:
  enum : int {
    kTemplate = 211,
    kFieldLabel = 1162,
    kValueEdit = 1157,
    kTextEdit = 1158,
    kValueStatic = 1155,
    kTextStatic = 1156,
    kWarningLine = 1163,
  };

  explicit CFdtIndicatorDlg(QWidget* parent = nullptr);

  std::string DialogName() const override { return "CFdtIndicatorDlg"; }

  // tag: "015" or "016".
  void SetValues(const std::string& value, const std::string& text, const std::string& tag);
  void GetValues(std::string& value, std::string& text) const {
    value = value_;
    text = text_;
  }
  FdtDelimiterGuard& DelimiterGuard() { return *guard_; }

 protected:
  void OnInitDialog() override;

 private:
  std::string value_;
  std::string text_;
  std::string tag_;
  QLineEdit* fieldLabel_;
  QLineEdit* valueEdit_;
  QLineEdit* textEdit_;
  QLabel* valueStatic_;
  QLabel* textStatic_;
  FdtDelimiterGuard* guard_;
};
