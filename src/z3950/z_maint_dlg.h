#pragma once
// CZ3950MaintDlg (dialog template 158): upkeep of the Z39.50 work databases for the cataloguer:
// delete the retrieved records and log of the request chosen in the grid, delete everything,
// rebuild the inverted files, clear every lock. The maintenance command keeps the worker away
// while it is open. The work databases are opened by the constructor and closed when it ends.
#include <string>

#include "ui/dialog_base.h"
#include "z3950/z_maintenance.h"

class CMSFlexGrid;

class CZ3950MaintDlg : public ui::CDialogBase {
  Q_OBJECT

 public:
  enum : int {
    kTemplate = 158,
    kRequests = 1024, kDeleteRequest = 1073, kDeleteAll = 1020, kReindex = 1074, kUnlock = 1075,
    kCount = 1072, kClose = 2,
  };

  explicit CZ3950MaintDlg(QWidget* parent = nullptr);
  ~CZ3950MaintDlg() override;

  std::string DialogName() const override { return "CZ3950MaintDlg"; }

  void FillSearchGrid();
  void OnSearchClick();
  void OnDeleteSearch();
  void OnDeleteAll();
  void OnReindexAll();
  void OnUnlockAll();

  CMSFlexGrid* Requests() const { return requests_; }
  CZMaintenance& Maintenance() { return work_; }

 protected:
  void OnInitDialog() override;
  void done(int code) override;

 private:
  void ReselectRow();
  void ReportReindex(bool done);

  CZMaintenance work_;
  bool open_ = false;
  CMSFlexGrid* requests_;
};
