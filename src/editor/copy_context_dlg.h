#pragma once
// CCopyContextDlg (dialog template 167): where Copy Record and the paste from the record clipboard
// put the record, a new record or the content of an existing MFN of the view's catalogue. The
// target it leaves: 0 a new record, n > 0 MFN n, -1 cancelled. An MFN outside 1 to the record
// count keeps the dialog open.
#include <string>

#include "ui/dialog_base.h"

class CQuorvelView;

class CCopyContextDlg : public ui::CDialogBase {
  Q_OBJECT

 public:
  enum : int { kTemplate = 167, kNewRecord = 1037, kReplace = 1044, kMfn = 1029, kOk = 1, kCancel = 2 };

  explicit CCopyContextDlg(QWidget* parent = nullptr);

  std::string DialogName() const override { return "CCopyContextDlg"; }

  // The view whose catalogue's record count bounds the MFN.
  void SetView(CQuorvelView& view);
  void SetRecordCount(int count) { recordCount_ = count; }
  int Mode() const { return mode_; }  // 1 a new record, 2 replace
  int Target() const { return target_; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void SetMode(int mode);

  int mode_ = 1;
  int target_ = -1;
  int recordCount_ = 0;
};
