#pragma once
// CDropDatabaseDlg (dialog template 162): the first confirmation of Drop Database, which says what
// the drop does. It only answers: OK (IDOK) goes on, Cancel stops; the drop itself runs after the
// dialog has ended (drop_database.h).
#include <string>

#include "ui/dialog_base.h"

class CQuorvelView;

class CDropDatabaseDlg : public ui::CDialogBase {
  Q_OBJECT

 public:
  enum : int { kTemplate = 162, kText = 1075, kOk = 1, kCancel = 2 };

  explicit CDropDatabaseDlg(QWidget* parent = nullptr);

  std::string DialogName() const override { return "CDropDatabaseDlg"; }

  // The record view whose catalogue would be dropped.
  void SetView(CQuorvelView& view) { view_ = &view; }
  CQuorvelView* View() const { return view_; }

 protected:
  void OnInitDialog() override;

 private:
  CQuorvelView* view_ = nullptr;
};
