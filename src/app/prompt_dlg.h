#pragma once
// Internal to src/app: the one-line start-up prompt (dialog template 202, no caption): a prompt
// text above an edit that is plain, or masked (bullets) when the mode is exactly "!". The answer is
// kept as it is typed; it is never written anywhere else by the dialog.
#include <string>

#include "ui/dialog_base.h"

class QLabel;
class QLineEdit;

class CPromptDlg : public ui::CDialogBase {
  Q_OBJECT

 public:
  enum : int { kTemplate = 202, kPlainEdit = 1047, kMaskedEdit = 1051, kPromptText = 1128 };

  explicit CPromptDlg(QWidget* parent = nullptr);

  std::string DialogName() const override { return "CPromptDlg"; }

  void SetMode(const std::string& mode) { mode_ = mode; }
  void SetPrompt(const std::string& prompt) { prompt_ = prompt; }
  const std::string& GetValue() const { return value_; }
  bool IsMasked() const { return mode_ == "!"; }

 protected:
  void OnInitDialog() override;

 private:
  std::string mode_, prompt_, value_;
  QLabel* promptText_;
  QLineEdit* plainEdit_;
  QLineEdit* maskedEdit_;
};
