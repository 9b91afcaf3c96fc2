#pragma once
// CIsoImportDlg (dialog template 142): the MARC import. The cataloguer names an ISO 2709 file
// (typed, or chosen with "...") or pastes records into the text box, and Process reads them into
// the scratch database, optionally through the character map of the GIZMOD= folder's gizmod
// database. The grid lists the scratch records 100 at a time ("<<" and ">>" page); PFT shows one
// in the record viewer; the insert buttons copy the current row's record, or every record, into
// the catalogue of the record session that opened the dialog; the delete buttons drop one record
// or empty the scratch database. Records already inserted are listed on a pale red background.
//
// The work is done by CScratchDatabase, CScratchImporter and CScratchInsertion; the dialog holds
// the widgets. While an import or an insertion of all records runs, its progress text is
// repainted at least every second and the dialog takes no other command.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "db/record_store.h"
#include "marc/gizmo_pair.h"
#include "marc/scratch_database.h"
#include "ui/dialog_base.h"

class CMSFlexGrid;
class CRecordSession;
class QCheckBox;
class QLabel;
class QPlainTextEdit;

class CIsoImportDlg : public ui::CDialogBase {
  Q_OBJECT

 public:
  enum : int {
    kTemplate = 142,
    kPathLabel = 1035,
    kSource = 1029,
    kBrowse = 1010,
    kClean = 1014,
    kProcess = 1036,
    kCharacterMap = 1069,
    kAutonumber = 1070,
    kProgress = 1037,
    kPrevPage = 1011,
    kNextPage = 1012,
    kGrid = 1022,
    kNextMfn = 1083,
    kShowRecord = 1013,
    kInsertThis = 1034,
    kInsertAll = 1018,
    kDeleteRecord = 1019,
    kDeleteAll = 1020,
  };
  static constexpr std::uint32_t kInsertedColour = 0xD7D7FD;  // red 253, green 215, blue 215
  static constexpr const char* kFileFilter = "MRC Files (*.mrc)|*.mrc|All Files (*.*)|*.*||";

  // Opens the scratch database (creating it when missing).
  explicit CIsoImportDlg(QWidget* parent = nullptr);
  ~CIsoImportDlg() override;

  std::string DialogName() const override { return "CIsoImportDlg"; }

  // The record session whose catalogue receives inserted records; set before the dialog runs.
  void SetOwnerView(CRecordSession& session) { owner_ = &session; }

  // The commands, as the controls give them.
  void OnBrowse();
  void OnClean();
  void OnProcess();
  void OnPrevPage();
  void OnNextPage();
  void OnShowRecord();
  void OnInsertThis();
  void OnInsertAll();
  void OnDeleteRecord();
  void OnDeleteAll();

  int FirstMfn() const { return firstMfn_; }
  CMSFlexGrid* Grid() const { return grid_; }
  CScratchDatabase& Scratch() { return scratch_; }
  const std::vector<GizmoPair>& CharacterMap() const { return characterMap_; }
  // True while an import or an insertion of all records runs.
  bool Busy() const { return busy_; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void FillGrid();
  void PaintRow(int row, std::uint32_t colour);
  void SelectRow(int row, int fromCol);
  // The MFN of the grid's current row; 0 for the title row or no row.
  int CurrentMfn() const;
  void SetStaticText(int id, const std::string& text);
  // Every control disabled (or enabled again) while a long run goes on; the texts are repainted.
  void SetBusy(bool busy);
  void Repaint();
  void CloseDatabases();

  CRecordSession* owner_ = nullptr;
  CScratchDatabase scratch_;
  CRecordStore gizmod_;
  bool gizmodOpen_ = false;
  bool open_ = false;
  std::vector<GizmoPair> characterMap_;
  std::string filePath_;
  int firstMfn_ = 1;
  bool busy_ = false;
  bool processEnabled_ = false;  // Process's state before a long run

  QPlainTextEdit* source_;
  CMSFlexGrid* grid_;
};

// Fills the record view's importMarc hook: the dialog on the session's catalogue, run modally.
void InstallMarcImport();
