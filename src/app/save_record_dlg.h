#pragma once
// The prompt that asks whether to save the record (dialog template 160): Yes saves, No
// discards, Cancel stays. While Close All runs, the prompt offers only Yes and No: Cancel is
// disabled, and Escape and the close box give no answer.
#include <string>

#include "ui/dialog_base.h"

class QLabel;
class QPushButton;

class CSaveRecordDlg : public ui::CDialogBase {
  Q_OBJECT

 public:
  enum : int { kTemplate = 160, kYes = 1071, kNo = 7, kCancel = 2, kQuestion = 1120 };
  enum Result : int { kSave = 0, kDiscard = 1, kStay = 2 };

  explicit CSaveRecordDlg(QWidget* parent = nullptr);

  std::string DialogName() const override { return "CSaveRecordDlg"; }

  void SetRecordName(const std::string& name) { recordName_ = name; }
  // 0 save, 1 discard, 2 stay.
  int GetResult() const { return result_; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void Answer(int result);

  std::string recordName_;
  int result_ = kStay;
};
