#pragma once
// CRecordSession: one open catalogue in the record editor, without widgets. It owns the database
// object with the working record, the field dictionary, the worksheet in use with its procedures
// and tab groups, the row table of the field grid with the grid row roles, the change-log queue,
// the record state and the save pipeline. Every change of the record state goes through its
// commands; the record view shows what it holds and hears about changes by its signals.
//
// Opening (Open): the settings of the database profile are copied, so that catalogues opened
// side by side each keep their own; a catalogue without quorvel\fdt21.mst asks whether to build
// one (the field definition editor hook); MFN 1 is read and locked.
//
// Records: GoToRecord, the steps of the navigation, delete, undelete, reload and delete all
// fields read and change the working record; each record read is shown (ShowCurrentRecord: the
// worksheet that suits it is chosen and the rows built) and RecordShown is emitted.
//
// Saving: one pipeline with two policies. The interactive save (SaveRecordChecked) asks about
// missing mandatory fields and shows the messages of the end procedure, the validation and a
// failed write; the quiet save (SaveRecordQuiet) shows nothing and returns the last problem.
#include <QObject>
#include <array>
#include <string>
#include <vector>

#include "app/config.h"
#include "db/database.h"
#include "db/field_dictionary.h"
#include "db/pft21_record.h"
#include "db/worksheet.h"
#include "editor/change_log_queue.h"
#include "editor/fixed_field_codes.h"
#include "editor/grid_rows.h"
#include "editor/tab_groups.h"

class QWidget;
struct ClipboardRecord;

// What a session takes from its database profile at the opening.
struct SessionSettings {
  std::string name;            // the database name
  std::string folder;          // 2=, ending with its separator
  int ldrBase = 9999;          // LDR=
  std::string manualBase;      // MANUAL=
  std::string worksheetName;   // WKST=
  std::string dotsPath;        // DOTS=
  std::vector<LinkedDatabase> linked;
  std::vector<std::string> formatsOffered;  // FORMATS=
  bool procRules = false;      // PROCFX=1
  std::string autonumberFile;  // AUTONUMBER=
  std::string autonumberPrefix;  // AUTOPREFIX=
  std::array<std::string, 5> leaderDefaults;  // LEADER5, 6, 7, 17, 18

  static SessionSettings FromProfile(const DatabaseProfile& profile);
};

// The roles of the field grid's rows: the highlighted row, the current row, the previous row and
// the clicked row of the grid-click action, its validate-on-leave flag, and the expansion of one
// field row into its subfield rows.
struct GridRowRoles {
  int highlighted = 1;
  int current = 0;
  int previous = 0;
  int clicked = 0;
  bool validateOnLeave = true;
  bool expansionActive = false;
  int expandedRow = 0;
  int expandedCount = 0;
};

class CRecordSession : public QObject {
  Q_OBJECT

 public:
  explicit CRecordSession(QObject* parent = nullptr);
  ~CRecordSession() override;

  // Dialogs the session shows (the save prompt) get this parent; may stay null.
  void SetDialogParent(QWidget* parent) { dialogParent_ = parent; }
  QWidget* DialogParent() const { return dialogParent_; }

  // ---- opening and closing (record_session.cpp) ----
  enum class OpenResult { Opened, NoDatabase, NotOpened };
  // Opens the catalogue of the profile and shows MFN 1: NoDatabase for a profile without a
  // name, NotOpened when the building of a missing field definition table was declined or
  // cancelled or when the catalogue is damaged (reported with the engine's text). Writes the
  // "Opened" line of the change log unless NotOpened.
  OpenResult Open(const DatabaseProfile& profile);
  // Offers to save, then closes the database; false when it stayed open.
  bool CloseDatabase();
  bool IsOpen() const { return !settings_.name.empty(); }

  // ---- records (record_session_commands.cpp) ----
  // Reads and shows a record after the save prompt; false when the prompt stopped it. An MFN
  // out of range is refused with its message (true: nothing stopped the command).
  bool GoToRecord(int mfn);
  void NextRecord();
  void PrevRecord();
  void FirstRecord();
  void LastRecord();
  // Marks the working record deleted; the deletion is written by the next save. False when the
  // record is not one to delete (already deleted, locked elsewhere, no catalogue).
  bool DeleteRecord();
  // Undeletes a deleted record and writes it at once, keeping it locked and modified.
  bool UndeleteRecord();  // false when the record is not a deleted one of its own
  // Forgets the edits: the record is read again (a new record is created again).
  void ReloadRecord();
  bool DeleteAllFields();  // false on a read-only record or without a catalogue
  // Begins a new empty working record (after saving a modified one with the interactive save);
  // false when that save did not happen and the record stays.
  bool StartImportedRecord();
  // The record started by StartImportedRecord gets nothing after all (its import failed): its
  // "Created" entry is taken back and the record shown before is read and shown again.
  void AbandonImportedRecord();
  // The tagged text of the working record, cut at size bytes.
  std::string DumpRecord(int size);

  // ---- creating records (record_session_create.cpp) ----
  // The Create command: after the save prompt for a modified record, the working record is
  // replaced by a new one holding the default content of each field, the first occurrences of
  // the model record (while one is in force) and the leader defaults; the start procedure runs
  // on it and RecordShown is emitted. False when the prompt stopped it (Cancel, or a save that
  // did not happen): nothing changed and the "Created" entry it queued is taken back.
  bool CreateRecord();
  // The default content of field definition i for a new record, and whether the field takes
  // part at all (a fixed-length layout only when the worksheet chose its type code).
  struct DefaultContent {
    bool takesPart = false;
    std::string text;
  };
  DefaultContent BuildDefaultFieldContent(int i);

  // ---- record copy and the record clipboard (record_session_copy.cpp) ----
  // Copy Record: the displayed record, as stored, becomes the content of a new record (target 0,
  // written as a new record by the next save) or of MFN target. A modified record is offered for
  // saving once: Yes saves it, No drops its edits. False when the copy stopped: Cancel, a save
  // that did not happen, no stored record to copy, or a target that did not read cleanly.
  bool CopyRecord(int target);
  // Paste from the record clipboard into a new record (target 0, made as by CreateRecord) or over
  // MFN target, the leader fields moved to this catalogue's base; false when it stopped.
  bool PasteRecord(int target, const ClipboardRecord& record);

  // ---- the model record and the form's panels (record_session_panels.cpp) ----
  // The displayed record becomes the model of new records; false when a model was in force and
  // the cataloguer kept it.
  bool SetModel();
  // The model is no longer used (its rows stay until the next SetModel).
  void ClearModel();
  const std::vector<GridRowInfo>& ModelRows() const { return modelRows_; }
  // A leader position (5, 6, 7, 17 or 18) takes a value: occurrence 1 of field LDR= + position.
  void SetLeaderPosition(int position, const std::string& value);
  // An indicator (1 or 2) chosen for grid row `row` (a subfield row stands for its field row):
  // the field row's content and its occurrence in the record take the character. The field row
  // and its new content; field row 0 when nothing changed (the header row, no numeric tag).
  struct IndicatorChange {
    int fieldRow = 0;
    std::string content;
  };
  IndicatorChange ChooseIndicator(int row, int which, char value);

  // ---- saving (record_session_save.cpp) ----
  // The interactive save; false when the cataloguer cancelled or the write failed (the record
  // stays modified and nothing is logged as saved).
  bool SaveRecordChecked();
  // The save without dialogs: the text of the last problem found, "" when none.
  std::string SaveRecordQuiet(bool batch, bool autonumber);
  // The save prompt for a modified record; false when the command must stop (Cancel, or a
  // save that did not happen).
  bool AskToSave();

  // ---- worksheets and rows (record_session_rows.cpp) ----
  // Chooses the worksheet for the current record, builds the rows of the first tab and emits
  // RecordShown.
  void ShowCurrentRecord();
  // A worksheet chosen in the list (its position there; 0 the entry for no worksheet). A new
  // record is offered for saving first: false when that stopped the change.
  bool SelectWorksheet(int position);
  // Reloads the worksheet names (after the worksheet editor), keeping the one chosen when it is
  // still there; the position to select, -1 for none.
  int RefreshWorksheetNames(const std::string& chosen);
  // A tab chosen: the rows of that tab, the start procedure not run again.
  void SelectTab(int tab);
  // Shows or hides the rows of absent fields (the start procedure not run again).
  void ToggleEmptyRows();
  // Rebuilds the row table from the working record for the current tab, running the worksheet's
  // start procedure first unless told not to.
  void BuildRows(bool runStartProcedure = true);
  // Inserts the subfield rows of the field on grid row f into the row table: their number.
  int ExpandSubfieldRows(int f);
  // Validates the field being left: the previous row's worksheet line validation, with gridRow
  // the grid's current row.
  void ValidateLeftRow(int gridRow);
  // Reloads the field definition table (after its editor) and the stored formats list (after the
  // print-format editor).
  void ReloadDictionary();
  void ReloadStoredFormats();

  // ---- editing the working record ----
  // Each marks the record modified.
  void ReplaceField(int tag, int occ, const std::string& text);
  void InsertFieldOccurrence(int tag, const std::string& text, int occ);
  void DeleteFieldOccurrence(int tag, int occ);
  void SortFields();
  // A change of the working record made elsewhere (the cell editor's text, the leader panel).
  void MarkModified();

  // ---- change log ----
  // Queues an entry with the action for this database and the current MFN, dated now.
  void QueueChangeLogEntry(const std::string& action);
  bool ChangeLogged() const { return changeLogged_; }
  void SetChangeLogged(bool logged) { changeLogged_ = logged; }
  const ChangeLogQueue& PendingChangeLog() const { return changeLog_; }

  // ---- what the session holds ----
  CTyxoDatabase& Database() { return db_; }
  const SessionSettings& Settings() const { return settings_; }
  // The FORMATS= list the record viewer offers; the viewer keeps its "-All-" entry first in it.
  std::vector<std::string>& OfferedFormats() { return settings_.formatsOffered; }
  const std::string& DatabaseName() const { return settings_.name; }
  const std::string& DatabaseFolder() const { return settings_.folder; }
  const std::string& CatalogPath() const { return catalogPath_; }
  const std::string& FdtPath() const { return fdtPath_; }
  const std::string& FmtPath() const { return fmtPath_; }
  const std::string& PftPath() const { return pftPath_; }
  CFieldDictionary& Dictionary() { return dictionary_; }
  const CFieldDictionary& Dictionary() const { return dictionary_; }
  RowTable& Rows() { return rows_; }
  GridRowRoles& Roles() { return roles_; }
  const std::vector<WorksheetEntry>& WorksheetLines() const { return worksheetLines_; }
  // The worksheet list's items in list order (the entry for no worksheet first).
  const std::vector<std::string>& WorksheetItems() const { return worksheetItems_; }
  // The cataloguer's last choice in the worksheet list, and the position of the worksheet shown.
  int WorksheetIndex() const { return worksheetIndex_; }
  int ShownWorksheetPosition() const { return shownWorksheet_; }
  const std::string& StartProcedure() const { return startProc_; }
  const std::string& EndProcedure() const { return endProc_; }
  const std::string& ValidationFormat() const { return validation_; }
  const std::vector<TabGroup>& TabGroups() const { return tabGroups_; }
  int CurrentTab() const { return currentTab_; }
  FixedFieldCodes& FixedCodes() { return fixedCodes_; }
  const std::vector<KeyMfn>& StoredFormats() const { return storedFormats_; }
  bool ShowEmptyRows() const { return showEmptyRows_; }
  bool ModelFlag() const { return model_; }
  // False while the field definition table is being built at the opening.
  bool DefinitionsBuilt() const { return definitionsBuilt_; }

  // The record state.
  int CurrentMfn() const { return currentMfn_; }
  int RecordCount() const { return recordCount_; }
  bool Modified() const { return modified_; }
  bool NewRecord() const { return newRecord_; }
  // The record is shown read-only: deleted, locked by another holder or unreadable.
  bool Deleted() const { return deleted_; }
  bool NotDeleted() const { return !deleted_; }
  // The last read gave neither the record nor the engine's deleted flag (locked by another
  // holder, or unreadable): neither Delete nor Undelete is offered, nothing can be saved.
  bool Unreadable() const { return unreadable_; }
  int LastReadStatus() const { return lastReadStatus_; }
  // The text of the MFN box: the current MFN, "???" for a new record.
  std::string MfnText() const;
  // The help line of a read-only record: deleted, or locked elsewhere; "" for an editable one.
  std::string ReadOnlyHelpText() const;

 signals:
  // A record was read or started and its rows built: the view shows it whole.
  void RecordShown();
  // The rows were rebuilt for the same record (a tab, the absent rows, a worksheet).
  void RowsRebuilt();
  // The modified flag, the deleted state or the record count changed.
  void StateChanged();
  // Before the record is left or saved: an open cell edit is committed.
  void CommitPendingEdit();
  // The record is being left: the view validates the row it leaves.
  void LeavingRows();
  // The interactive save begins (after CommitPendingEdit).
  void SaveStarting();

 private:
  // Opening.
  void ResetState();
  bool PrepareDefinitionDatabases();  // false: the opening ends here
  void WriteOpenedLine();
  // Records.
  void ReadCurrentLocked(int mfn);
  bool PrepareMove();  // the save prompt and the row being left; false: the move stops
  void StepRecord(int step);
  void JumpToRecord(bool last);
  // The record count from the engine's last MFN; without it, a message unless quiet.
  void RefreshRecordCount(bool quiet = false);
  // Worksheets.
  void FillWorksheetNames();
  void UseNoWorksheet();
  void ApplyWorksheet();
  void BuildTabGroups();
  void MarkWorksheetFields();
  std::string ResolveStoredReference(const std::string& format) const;
  void AddRow(int definition, const std::string& content);
  // Creating.
  void AddDefaultFields();
  void ApplyLeaderDefaults();
  // Saving.
  enum class SaveAnswer { Save, Discard, Stay };
  SaveAnswer RunSavePrompt();  // the save prompt, whatever the modified flag
  struct SavePolicy {
    bool interactive = true;
    bool batch = false;       // quiet: no validation, the record not shown again
    bool autonumber = false;  // quiet: take a control number
  };
  // The pipeline: false (and the problem) when the save did not happen.
  bool RunSave(const SavePolicy& policy, std::string& problem);
  std::string MissingMandatoryFields();
  std::string RunEndProcedure();
  std::string RunValidationFormat();
  std::string WriteFailureText(int code) const;
  void ApplyRules(bool autonumber);
  std::string FinishWrite(bool isNew, bool quiet);
  void SetModified(bool modified);

  QWidget* dialogParent_ = nullptr;
  SessionSettings settings_;
  std::string fdtPath_, fmtPath_, pftPath_, catalogPath_;

  CTyxoDatabase db_;
  CFieldDictionary dictionary_;
  RowTable rows_;
  GridRowRoles roles_;
  std::vector<TabGroup> tabGroups_;
  std::vector<WorksheetTab> customTabs_;
  std::vector<WorksheetEntry> worksheetLines_;
  std::vector<std::string> worksheetItems_;
  int worksheetIndex_ = 0;
  int shownWorksheet_ = 0;
  std::string startProc_, endProc_, validation_;
  FixedFieldCodes fixedCodes_;
  std::vector<KeyMfn> storedFormats_;
  ChangeLogQueue changeLog_;
  int currentTab_ = 0;
  bool defaultTabs_ = true;
  bool showEmptyRows_ = true;
  bool model_ = false;
  std::vector<GridRowInfo> modelRows_;
  bool definitionsBuilt_ = true;

  int currentMfn_ = 1;
  int recordCount_ = 0;
  bool modified_ = false;
  bool newRecord_ = false;
  bool deleted_ = false;
  bool unreadable_ = false;
  int lastReadStatus_ = 0;
  bool changeLogged_ = false;
  static constexpr std::size_t kNoImportedEntry = static_cast<std::size_t>(-1);
  std::size_t importedEntry_ = kNoImportedEntry;  // the queue position of StartImportedRecord's entry
  bool savePrepared_ = false;  // the end procedure, the record rules and the number ran on this record
};
