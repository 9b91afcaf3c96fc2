#pragma once
// CZSearchDlg (dialog template 144): the search form that composes one Z39.50 request (up to
// three terms with their access points and operators, a record limit, one or more servers of
// server.mst) and adds it to the queue zsearchs.mst. The queue dialog runs it with a copy of its
// requests store. The server list is opened when the form starts and closed when it ends.
#include <array>
#include <string>
#include <vector>

#include "db/record_store.h"
#include "ui/dialog_base.h"
#include "z3950/z_request_compose.h"

class QComboBox;
class QLineEdit;
class QTreeWidget;

class CZSearchDlg : public ui::CDialogBase {
  Q_OBJECT

 public:
  enum : int {
    kTemplate = 144,
    kServersLabel = 1068, kSelectAll = 1069, kServers = 1046, kTermsLabel = 1070,
    kTerm1 = 1053, kAccess1 = 1054, kOperator1 = 1049,
    kTerm2 = 1009, kAccess2 = 1050, kOperator2 = 1051,
    kTerm3 = 1011, kAccess3 = 1055,
    kLimitLabel = 1041, kLimit = 1060, kSubmit = 1, kCancel = 2,
  };

  explicit CZSearchDlg(QWidget* parent = nullptr);
  ~CZSearchDlg() override;

  std::string DialogName() const override { return "CZSearchDlg"; }

  // The queue's store (a copy sharing its engine space).
  void SetSearchStore(CRecordStore requests) { requests_ = std::move(requests); }

  void OnSelectAll();
  // Validates, builds and queues the request; ends the dialog with OK once it is queued.
  void OnSubmitSearch();

  // The form as it stands.
  ZRequestForm Form() const;
  const std::vector<ZServerRow>& Servers() const { return servers_; }
  // The MFN of the request queued by the last submit (0: none).
  int QueuedMfn() const { return queuedMfn_; }
  // Whether the server list is open (from the start of the form to its end).
  bool ServerListOpen() const { return serverListOpen_; }

 protected:
  void OnInitDialog() override;
  void OnOK() override { OnSubmitSearch(); }
  void done(int code) override;

 private:
  void FillServerList();

  CRecordStore requests_;
  CTyxoDatabase serverList_;
  bool serverListOpen_ = false;
  std::vector<ZServerRow> servers_;
  QTreeWidget* serverView_;
  std::array<QLineEdit*, 3> terms_{};
  std::array<QComboBox*, 3> access_{};
  std::array<QComboBox*, 2> operators_{};
  QComboBox* limit_;
  int queuedMfn_ = 0;
};
