#pragma once
// Fdt21Editor: the field definition editor without widgets. It holds the table's database
// object, the definition list, the rows of the definition shown and the editing state, and runs
// every command of the dialog (CFdt21Dlg), which only shows what it holds.
//
// - Opening makes backup copies of the table (older copies are removed first); Cancel copies
//   them back, OK deletes them. A backup or restore that fails is reported. A catalogue without
//   a table gets one built from its field definition text file (ImportFdtTextFile), which
//   Cancel deletes again.
// - The definition shown is read with its lock when it is selected; a save writes it back and
//   releases the lock. A new or copied definition is written as a new record and takes the MFN
//   the engine gives it then. A refused write, deletion or field change is reported and leaves
//   the definition modified.
// - Messages go through the prompts service; the save prompt is CSaveRecordDlg.
#include <string>

#include "db/database.h"
#include "defs/fdt21_backup.h"
#include "defs/fdt_definition_list.h"
#include "defs/fdt_detail_rows.h"

class QWidget;

class Fdt21Editor {
 public:
  struct Paths {
    std::string table;   // folder + "quorvel\fdt21.mst"
    std::string source;  // folder + database name + ".fdt"
    std::string help;    // HELP= folder + "fdt21.htm"
  };
  // Set before Open.
  void Configure(Paths paths, int ldrBase);

  // Dialogs the editor shows get this parent; may stay null.
  void SetDialogParent(QWidget* parent) { dialogParent_ = parent; }

  // The opening: false when the dialog ends at once with Cancel.
  bool Open();

  // ---- the definition list ----
  const FdtDefinitionList& List() const { return list_; }
  int Highlighted() const { return highlighted_; }
  int PreviousHighlighted() const { return previous_; }
  int LoadedRow() const { return loaded_; }
  // A click or a key move to row r: a pending row is abandoned.
  void Highlight(int r);
  // A click or a key move in the list: while a pending row exists, moving off it abandons it
  // and selects the row moved to; otherwise the row is only highlighted.
  void MoveHighlight(int r);
  void HighlightNext();
  void HighlightPrevious();
  // Loads the definition of list row r with its lock (double-click, Enter, Editar).
  void SelectDefinition(int r);
  // Editar: the highlighted row selected, the pending flags cleared.
  void EditHighlighted();

  // ---- the definition shown ----
  FdtDetailRows& Rows() { return rows_; }
  const FdtDetailRows& Rows() const { return rows_; }
  int CurrentMfn() const { return currentMfn_; }
  bool Modified() const { return modified_; }
  void SetModified(bool modified) { modified_ = modified; }
  bool LastCommitPassed() const { return lastCommitPassed_; }
  bool AddPending() const { return addPending_; }
  bool CopyPending() const { return copyPending_; }
  // The message entry of the first check a value committed into detail row r fails; 0 when it
  // passes. The row keeps the value either way; the last-commit flag follows the result.
  int CommitValue(int r, const std::string& value);

  // ---- commands ----
  // Guardar: true when the definition was written.
  bool SaveRecord();
  void AddDefinition();
  void CopyDefinition();
  void DeleteDefinition();
  // OK and Cancel: true when the dialog closes (with IDOK or IDCANCEL).
  bool Ok();
  void Cancel();
  void Help();

  bool BuiltByThisRun() const { return builtByThisRun_; }
  CTyxoDatabase& Database() { return db_; }
  const Paths& GetPaths() const { return paths_; }

 private:
  enum class Prompt { Saved, Discarded, Stay };
  // The save prompt for a modified definition; Saved also when nothing was modified.
  Prompt AskToSave();
  void LoadList();
  // Reads mfn with its lock and shows it; false (and a message) when it cannot be read.
  bool LoadDefinition(int mfn, int row);
  void ShowNothing();
  // The list read again and its first definition loaded (after a deletion).
  void ReloadFromTop();
  void ClearPending();
  void RefuseSave(const std::string& what, int code);
  // The save's checks on the rows, in order: false after the message of the first that fails.
  bool CheckRows();
  bool WriteRows();
  void ReportWorksheets(const std::string& tag);

  Paths paths_;
  int ldrBase_ = 9999;
  QWidget* dialogParent_ = nullptr;
  CTyxoDatabase db_;
  CTyxoDatabase listDb_;  // reads the definition list
  Fdt21Backup backup_{""};
  FdtDefinitionList list_;
  FdtDetailRows rows_;

  int currentMfn_ = 0;        // the definition shown; 0 none
  int copySource_ = 0;        // the MFN a pending copy was made from
  bool readBySelection_ = false;  // the current record is held with its lock
  bool addPending_ = false;
  bool copyPending_ = false;
  bool builtByThisRun_ = false;
  bool modified_ = false;
  bool lastCommitPassed_ = true;
  int highlighted_ = 1;
  int previous_ = 1;
  int lastSelected_ = 1;
  int loaded_ = 1;
};
