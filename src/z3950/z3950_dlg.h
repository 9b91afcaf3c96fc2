#pragma once
// CZ3950Dlg (dialog template 151): the cataloguer's window on the Z39.50 retrieval. It lists the
// queued requests in the colours of their status, the records retrieved for the request clicked
// and its log; composes new requests (CZSearchDlg), queues a request again, asks the worker to
// stop, shows a retrieved record, inserts one into the catalogue of the record session that
// opened the dialog, and deletes one retrieved record.
//
// The worker may run meanwhile: results and log are not listed while it writes into their
// databases (or while they hold a lock), and a listing it interrupts is abandoned. The three work
// databases are opened by the constructor and closed when the dialog ends.
#include <string>

#include "db/record_store.h"
#include "ui/dialog_base.h"

class CMSFlexGrid;
class CRecordSession;
class QLabel;

class CZ3950Dlg : public ui::CDialogBase {
  Q_OBJECT

 public:
  enum : int {
    kTemplate = 151,
    kRequestsLabel = 1040, kRequests = 1024, kNewSearch = 1064, kRepeat = 1065, kStop = 1066,
    kResultsLabel = 1067, kResults = 1063, kShowRecord = 1056, kInsert = 1042, kDelete = 1099,
    kLogLabel = 1071, kLog = 1025, kSize = 1072, kCancel = 2,
  };
  // The background of a retrieved record that was inserted into a catalogue.
  static constexpr unsigned kInsertedColour = 0xD7D7FD;

  explicit CZ3950Dlg(QWidget* parent = nullptr);
  ~CZ3950Dlg() override;

  std::string DialogName() const override { return "CZ3950Dlg"; }

  // The record session that receives inserted records (not owned).
  void SetView(CRecordSession* session) { session_ = session; }

  // The operations behind the controls.
  void FillSearchGrid();
  // false when the listing was refused (entry 467 shown); id 0 leaves the grid empty.
  bool FillResultGrid(int id);
  bool FillLogGrid(int id);
  void OnSearchClick();
  void OnShowRecord();
  void OnInsert();
  void OnDelete();
  void OnNewSearch();
  void OnRepeatSearch();
  void OnStop();

  CMSFlexGrid* Requests() const { return requests_; }
  CMSFlexGrid* Results() const { return results_; }
  CMSFlexGrid* LogGrid() const { return log_; }
  CRecordStore& RequestStore() { return requestStore_; }
  CRecordStore& RecordStore() { return recordStore_; }

 protected:
  void OnInitDialog() override;
  void done(int code) override;

 private:
  void RefreshGrids();
  void SelectResultRow(int row);

  CRecordStore logStore_, requestStore_, recordStore_;
  bool open_ = false;
  CRecordSession* session_ = nullptr;
  CMSFlexGrid* requests_;
  CMSFlexGrid* results_;
  CMSFlexGrid* log_;
};
