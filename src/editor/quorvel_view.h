#pragma once
// CQuorvelView: the record editor's view, one per open catalogue. It owns everything about its
// database: the database object with the working record (MFN 1 read and locked at opening), the
// field dictionary, the worksheet in use with its tab groups, the row table of the field grid,
// the change-log queue. The form (CRecordForm, form 101) holds the controls.
//
// Opening (OnInitialUpdate): the settings of the database profile just read are copied; when
// the catalogue has no quorvel\fdt21.mst the cataloguer is asked whether to build one (No leaves
// the window empty), the field definition editor runs and empty fmt21.mst and pft21.mst are
// created; then the catalogue opens, MFN 1 is shown with the worksheet that suits it and an
// "Opened" line goes to the change log.
//
// Rows: BuildRows fills the row table from the working record for the worksheet's fields of the
// focused tab (running the worksheet's start procedure first, except when only the tab changes);
// PaintRows shows table entries in the grid. The grid-click action (OnClickWorksheetGrid)
// validates the field being left, moves the highlight, shows the quick help and the content
// length, and expands or collapses a field's subfield rows on its "±" glyph.
//
// Saving (OnSaveRecord, SaveRecordQuiet) writes the working record and the queued change-log
// lines; GoToRecord and CloseDatabase pass through the save prompt first.
//
// Other subsystems reach the database through the accessors and GoToRecord,
// StartImportedRecord, SaveRecordQuiet, BuildRows and PaintRows. Parts of the editor that are
// not in the view itself are reached through RecordViewHooks (editor/view_hooks.h).
#include <string>
#include <vector>

#include "app/config.h"
#include "app/documents.h"
#include "db/database.h"
#include "db/field_dictionary.h"
#include "db/pft21_record.h"
#include "db/worksheet.h"
#include "editor/active_record_view.h"
#include "editor/change_log_queue.h"
#include "editor/fixed_field_codes.h"
#include "editor/grid_rows.h"
#include "editor/tab_groups.h"

class CMarcFieldGrid;
class CRecordForm;

class CQuorvelView : public CView, public IActiveRecordView {
  Q_OBJECT

 public:
  explicit CQuorvelView(CDocument* document, QWidget* parent = nullptr);
  ~CQuorvelView() override;

  // CView
  bool IsRecordView() const override { return true; }
  std::string DatabaseName() const override { return dbName_; }
  void OnInitialUpdate() override;
  void OnActivateView(bool active) override;
  void RepaintRows() override;
  QSize sizeHint() const override;
  void Recaption(const std::string& oldNoWorksheet) override;

  // IActiveRecordView
  bool ChangeLogged() const override { return changeLogged_; }
  void SetChangeLogged(bool logged) override { changeLogged_ = logged; }
  void QueueChangeLogEntry(const std::string& action) override;
  void ValidateLeftRow() override;
  CMSFlexGrid* HelpLineGrid() override;
  CMSFlexGrid* FieldGrid() override;

  // Opening and display.
  void OpenDatabaseAndShow();
  void ResetDisplay();

  // Worksheets and tabs.
  void FillWorksheetCombo(bool initial);
  void OnSelchangeWorksheet();
  void BuildTabGroups();
  void FillTabControl();
  void OnClickTab();

  // Rows.
  void BuildRows();
  void AddRow(int row, int definition, const std::string& content);
  void PaintRows(int first, int last);
  void SetupGridColumns();
  void DisplayCurrentRecord();
  int ExpandSubfieldRows(int fieldRow);

  // Grid clicks.
  void OnClickWorksheetGrid();

  // Saving and moving (quorvel_view_save.cpp).
  // Command 32783: checks the mandatory fields (Cancel stops), runs the end procedure, the
  // validation format and the record rules, numbers a new record, writes it, logs the queued
  // changes, updates the index and shows the record again.
  void OnSaveRecord();
  // The same; false when the cataloguer cancelled or the write failed (the record stays
  // modified and nothing is logged as saved).
  bool SaveRecordChecked();
  // The save without dialogs: the text of the last problem found, "" when none.
  std::string SaveRecordQuiet(bool batch, bool autonumber);
  // Begins a new empty working record (after saving a modified one); false when that save did
  // not happen and the displayed record stays.
  bool StartImportedRecord();
  void AssignAutonumber();
  // The record count box from the engine's last MFN; quiet: no message when it cannot be had.
  void ShowLastMfn(bool quiet = false);
  // The save prompt for a modified record; false when the command must stop (Cancel, or a
  // save that did not happen). Commits an open cell edit first.
  bool AskToSave();
  // Reads and shows a record after the save prompt; false when the prompt stopped it.
  bool GoToRecord(int mfn);
  // Offers to save, then closes the database and empties the view; false when it stayed open.
  bool CloseDatabase();
  int OnEditFdt21();
  void ShowLeader();

  // Navigation and record commands (quorvel_view_commands.cpp).
  void OnNextRecord();
  void OnPrevRecord();
  void OnFirstRecord();
  void OnLastRecord();
  // Marks the working record deleted; the deletion is written by the next save.
  void OnDeleteRecord();
  // Undeletes a deleted record and writes it at once, keeping it locked and modified.
  void OnUndeleteRecord();
  // Forgets the edits: the record is read again from disk (a new record is started again).
  void OnReloadRecord();
  void OnToggleEmptyFields();
  void OnDeleteAllFields();
  void OnViewFullRecord();
  void OnCharacterMap();
  void OnEditFmt21();
  void OnEditPft21();
  void OnSearchToolbar();
  void OnExpertSearch() { OnSearchToolbar(); }
  void OnImportMarc();
  void OnExportMarc();
  void OnZ3950();
  void OnDropDatabase();

  // The edit commands, sent to the cell editor.
  void OnEditCopy();
  void OnEditCut();
  void OnEditPaste();
  void OnEditUndo();

  // What other subsystems read.
  CTyxoDatabase& Database() { return db_; }
  const std::string& DatabaseFolder() const { return folder_; }
  const std::string& CatalogPath() const { return catalogPath_; }
  const std::string& FdtPath() const { return fdtPath_; }
  const std::string& FmtPath() const { return fmtPath_; }
  const std::string& PftPath() const { return pftPath_; }
  int LeaderBase() const { return ldrBase_; }
  const std::string& ManualBase() const { return manualBase_; }
  const std::string& WorksheetName() const { return worksheetName_; }
  const std::string& PunctuationPath() const { return dotsPath_; }
  const std::vector<LinkedDatabase>& LinkedDatabases() const { return linked_; }
  const std::vector<std::string>& FormatsOffered() const { return formatsOffered_; }
  CFieldDictionary& Dictionary() { return dictionary_; }
  RowTable& Rows() { return rows_; }
  const std::vector<WorksheetEntry>& WorksheetLines() const { return worksheetLines_; }
  int WorksheetIndex() const { return worksheetIndex_; }
  const std::string& StartProcedure() const { return startProc_; }
  const std::string& EndProcedure() const { return endProc_; }
  const std::string& ValidationFormat() const { return validation_; }
  const std::vector<TabGroup>& TabGroups() const { return tabGroups_; }
  FixedFieldCodes& FixedCodes() { return fixedCodes_; }
  const std::vector<KeyMfn>& StoredFormats() const { return storedFormats_; }
  ChangeLogQueue& PendingChangeLog() { return changeLog_; }
  CRecordForm& Form() { return *form_; }
  CMarcFieldGrid& Grid();

  // State by role.
  int CurrentMfn() const { return currentMfn_; }
  void SetCurrentMfn(int mfn) { currentMfn_ = mfn; }
  int RecordCount() const { return recordCount_; }
  void SetRecordCount(int n) { recordCount_ = n; }
  bool Deleted() const { return deleted_; }
  void SetDeleted(bool deleted) { deleted_ = deleted; }
  bool NotDeleted() const { return notDeleted_; }
  void SetNotDeleted(bool notDeleted) { notDeleted_ = notDeleted; }
  // The last read gave neither the record nor the engine's deleted flag (locked by another
  // holder, or unreadable): neither Delete nor Undelete is offered.
  bool Unreadable() const { return unreadable_; }
  // The help line of a read-only record: deleted, or locked elsewhere; "" for an editable one.
  std::string ReadOnlyHelpText() const;
  bool Modified() const { return modified_; }
  void SetModified(bool modified) { modified_ = modified; }
  bool NewRecord() const { return newRecord_; }
  void SetNewRecord(bool isNew) { newRecord_ = isNew; }
  bool ModelFlag() const { return model_; }
  void SetModelFlag(bool on) { model_ = on; }
  bool DefaultTabs() const { return defaultTabs_; }
  bool TabChange() const { return tabChange_; }
  void SetTabChange(bool on) { tabChange_ = on; }
  bool ShowEmptyRows() const { return showEmptyRows_; }
  void SetShowEmptyRows(bool on) { showEmptyRows_ = on; }
  int HighlightedRow() const { return highlightedRow_; }
  void SetHighlightedRow(int row) { highlightedRow_ = row; }
  int CurrentRow() const { return currentRow_; }
  void SetCurrentRow(int row) { currentRow_ = row; }
  int PreviousRow() const { return previousRow_; }
  void SetPreviousRow(int row) { previousRow_ = row; }
  int ClickedRow() const { return clickedRow_; }
  bool ValidateOnLeave() const { return validateOnLeave_; }
  void SetValidateOnLeave(bool on) { validateOnLeave_ = on; }
  bool ExpansionActive() const { return expansionActive_; }
  void SetExpansionActive(bool on) { expansionActive_ = on; }
  int ExpandedRow() const { return expandedRow_; }
  int ExpandedCount() const { return expandedCount_; }
  bool DefinitionsBuild() const { return definitionsBuild_; }

 private:
  void CopyProfileSettings();
  void SetupTopRow();
  bool PrepareDefinitionDatabases();  // false: the opening ends here
  void ShowNoDatabase();
  // The MFN box hidden by its Esc shows again with the current MFN ("???" for a new record).
  void RestoreMfnBox();
  void WriteOpenedLine();
  void UseNoWorksheet();
  void ApplyWorksheet();
  std::string ResolveStoredReference(const std::string& format) const;
  void MarkWorksheetFields();
  // Steps shared by a worksheet change and a record display once the rows are painted: the
  // bold of expanded rows is taken off, row 1 is highlighted and the grid-click action runs.
  void FinishShownRows();
  void ExpandOrCollapse(int row);
  void RunGridClickUnvalidated();
  void SetContentLength(int length);
  void SetWindowTitleForView();
  void OnFocusChanged(QWidget* old, QWidget* now);
  void SendToCellEditor(const char* slot);
  std::string MissingMandatoryFields();
  std::string RunEndProcedure();
  std::string RunValidationFormat();
  std::string WriteFailureText(int code) const;
  // After a successful write: the new record's MFN, the change log (its failure is returned and
  // shown unless quiet), the index. Returns the problem found, "" when none.
  std::string FinishWrite(bool isNew, bool quiet);
  std::string RunEndProcedureOnce();
  void ApplyRulesOnce(bool autonumber);
  // Reads mfn locked as the current record and sets the deleted state from the read's code.
  void ReadCurrentLocked(int mfn);
  void StepRecord(int step);  // next (+1) and previous (-1)
  void JumpToRecord(bool last);
  bool PrepareMove();  // the save prompt and the row being left; false: the move stops
  void SetDeletedLook(bool deleted);
  void RegisterRecordCommands();

  CRecordForm* form_;

  // Settings copied from the database profile.
  int ldrBase_ = 9999;
  std::string folder_;
  std::string manualBase_;
  std::string worksheetName_;
  std::string dotsPath_;
  std::vector<LinkedDatabase> linked_;
  std::vector<std::string> formatsOffered_;

  // Paths and name.
  std::string fdtPath_, fmtPath_, pftPath_, catalogPath_;
  std::string dbName_;

  // Owned objects.
  CTyxoDatabase db_;
  CFieldDictionary dictionary_;
  RowTable rows_;
  std::vector<TabGroup> tabGroups_;
  std::vector<WorksheetTab> customTabs_;
  std::vector<WorksheetEntry> worksheetLines_;
  std::vector<std::string> worksheetNames_;
  std::vector<std::string> worksheetItems_;  // the list's items in list order
  int worksheetIndex_ = 0;
  std::string startProc_, endProc_, validation_;
  FixedFieldCodes fixedCodes_;
  std::vector<KeyMfn> storedFormats_;
  ChangeLogQueue changeLog_;  // the entry under construction and the pending queue

  // State.
  int currentMfn_ = 1;
  int recordCount_ = 0;
  bool deleted_ = false;
  bool notDeleted_ = true;
  bool unreadable_ = false;
  bool modified_ = false;
  bool newRecord_ = false;
  bool changeLogged_ = false;
  bool model_ = false;
  bool defaultTabs_ = true;
  bool tabChange_ = false;
  bool showEmptyRows_ = true;
  int highlightedRow_ = 1;
  int currentRow_ = 0;
  int previousRow_ = 0;
  int clickedRow_ = 0;
  bool validateOnLeave_ = true;
  bool expansionActive_ = false;
  int expandedRow_ = 0;
  int expandedCount_ = 0;
  bool definitionsBuild_ = true;
  bool savePrepared_ = false;  // the pre-write steps ran on this working record
};
