#pragma once
// CFmtTabsDlg (dialog template 212): the captions and tag range lists of a worksheet's ten tabs.
// Each change of an edit updates its tab and sets the changed flag. OK refuses a range list with
// a tag above 999, and a caption or range list holding "^", and stays open.
#include <array>
#include <string>

#include "db/worksheet.h"
#include "ui/dialog_base.h"

class CFmtTabsDlg : public ui::CDialogBase {
  Q_OBJECT

 public:
  enum : int {
    kTemplate = 212,
    kFirstCaption = 1127,
    kFirstRanges = 1137,
    kCaptionHeader = 1160,
    kRangesHeader = 1161
  };
  static constexpr int kTabs = 10;
  using Tabs = std::array<WorksheetTab, kTabs>;

  explicit CFmtTabsDlg(QWidget* parent = nullptr);

  std::string DialogName() const override { return "CFmtTabsDlg"; }

  void SetTabs(const Tabs& tabs) { tabs_ = tabs; }
  const Tabs& GetTabs() const { return tabs_; }
  bool Changed() const { return changed_; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  Tabs tabs_;
  bool changed_ = false;
};
