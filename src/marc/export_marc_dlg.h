#pragma once
// CExportMarcDlg (dialog template 163): the MARC export of a record view's catalogue. The
// cataloguer chooses an MFN range, optionally a date and a date field (only records changed after
// the date, or only those not changed after it), the leader positions 08, 09 and 19, the character
// map ("Use ALA diacritics") and ISO 2709 or MARCXML, and the output base ("..."); Start Export
// writes the file, keeps the previous one as .bkp, records the export in the catalogue's settings
// file and packs the file into a .zip. The dialog stays open for another export.
//
// The work is done by MarcExport; the dialog holds the widgets. While an export runs its progress
// bar is repainted as it moves and the dialog takes no other command.
#include <string>

#include "marc/marc_export.h"
#include "ui/dialog_base.h"

class CRecordSession;

class CExportMarcDlg : public ui::CDialogBase {
  Q_OBJECT

 public:
  enum : int {
    kTemplate = 163,
    kStartExport = 1,
    kExit = 2,
    kLeaderGroup = 65535,
    kLeader08Label = 1085,
    kLeader09Label = 1086,
    kLeader19Label = 1087,
    kLeader08 = 1076,
    kLeader09 = 1077,
    kLeader19 = 1078,
    kMfnGroup = 1090,
    kMfnFromLabel = 1088,
    kMfnToLabel = 1089,
    kMfnFrom = 1029,
    kMfnTo = 1030,
    kDateGroup = 1091,
    kFromDateLabel = 1092,
    kFromDate = 1080,
    kDateMode = 1084,
    kFromFieldLabel = 1093,
    kFromField = 1079,
    kAlaDiacritics = 1069,
    kMarcXml = 1070,
    kResult = 1081,
    kOutputName = 1035,
    kBrowse = 1010,
    kProgressLabel = 1094,
    kProgress = 1032,
  };
  static constexpr const char* kMrcFilter = "MRC Files (*.mrc)|*.mrc|All Files (*.*)|*.*||";
  static constexpr const char* kXmlFilter = "MARCXML Files (*.xml)|*.xml|All Files (*.*)|*.*||";
  static constexpr const char* kBackupFailed = "Must delete the bkp file manually. Quorvel could not";
  static constexpr const char* kOpenFailed = "MARC Export File could not be opened for creating";

  explicit CExportMarcDlg(QWidget* parent = nullptr);
  ~CExportMarcDlg() override;

  std::string DialogName() const override { return "CExportMarcDlg"; }

  // The record session whose catalogue is exported; set before the dialog runs.
  void SetView(CRecordSession& session) { view_ = &session; }

  // The commands, as the controls give them.
  void OnStartExport();
  void OnBrowse();
  void OnMarcXmlCheck();

  const std::string& OutputBase() const { return outputBase_; }
  // The tag of the chosen From Field item, remembered for the next export.
  const std::string& RememberedTag() const { return rememberedTag_; }
  // True while an export runs.
  bool Busy() const { return busy_; }
  // The result line after an export: the count, the records skipped, a failed archive.
  static std::string ResultLine(const MarcExportOutcome& outcome, const std::string& recordsExported);

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void ShowOutputName();
  void FillFromFieldCombo();
  std::string GetFromFieldTag();
  // The index of the chosen date mode (export_rules::PassesDateFilter).
  int GetDateMode() const;
  std::string GetExportTimestamp();
  std::string SettingsFile() const;
  MarcExportRequest BuildRequest();
  void ShowFailure(const MarcExportOutcome& outcome);
  void SetStaticText(int id, const std::string& text);
  void SetBusy(bool busy);

  CRecordSession* view_ = nullptr;
  std::string outputBase_;
  std::string rememberedTag_;
  bool busy_ = false;
};

// Fills the record view's exportMarc hook: the dialog on the session's catalogue, run modally.
void InstallMarcExport();
