#pragma once
// Internal to src/app: the About box (dialog template 100): the program icon, its name and version,
// the build date (static 1003, in the compiler's date form "Mmm dd yyyy", the day padded with a
// blank) and OK.
#include <string>

#include "ui/dialog_base.h"

class CAboutDlg : public ui::CDialogBase {
  Q_OBJECT

 public:
  enum : int { kTemplate = 100, kDate = 1003, kIcon = 1002, kName = 1001 };

  explicit CAboutDlg(QWidget* parent = nullptr);

  std::string DialogName() const override { return "CAboutDlg"; }
  const std::string& DateText() const { return date_; }

  // The program's build date.
  static std::string BuildDate();

 protected:
  void OnInitDialog() override;

 private:
  std::string date_;
};
