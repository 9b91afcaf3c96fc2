#pragma once
// Fmt21Editor: the worksheet editor without widgets. It holds the worksheet database object
// (the worksheet being edited is its current record), the list of worksheet names, the field
// catalogue with its two lists, the four format texts, the ten tabs and the editing state, and
// runs every command of the dialog (CFmt21Dlg), which only shows what it holds.
//
// - Worksheets are read without locks; a save writes the record with the engine's write, a
//   deletion is logical and immediate. A write the engine refuses is reported and changes nothing
//   the editor shows.
// - The worksheet database is created when its file is missing, and created anew when every
//   record in it reads as deleted; worksheets that are locked elsewhere or unreadable are never
//   thrown away: the cataloguer is told that they cannot be read now.
// - After a new worksheet is saved it stays loaded and selected.
// - Messages go through the prompts service; the save prompt is CSaveRecordDlg.
#include <array>
#include <string>
#include <vector>

#include "db/database.h"
#include "db/worksheet.h"
#include "defs/fmt_catalogue.h"

class CFieldDictionary;
class QWidget;

// One of the two lists: its items in order, the first visible item and the selected one (-1:
// none).
struct FmtListState {
  std::vector<std::string> items;
  int top = 0;
  int selected = -1;
};

class Fmt21Editor {
 public:
  struct Paths {
    std::string worksheets;   // folder + "quorvel\fmt21.mst"
    std::string definitions;  // folder + "quorvel\fdt21.mst"
    std::string help;         // HELP= folder + "fmt21.htm"
  };
  using Tabs = std::array<WorksheetTab, 10>;
  // The four format texts, in this order.
  static constexpr std::array<int, 4> kTextTags = {150, 151, 152, 153};
  enum Text : int { kValidation = 0, kStartProc = 1, kEndProc = 2, kCondition = 3 };
  static constexpr const char* kConditionRefused = "The PFT's rule assigned is not valid. Please correct it";

  // Set before Open; the dictionary (of the record view) tells which fields have a fixed length.
  void Configure(Paths paths, const CFieldDictionary* dictionary);
  // Dialogs the editor shows get this parent; may stay null.
  void SetDialogParent(QWidget* parent) { dialogParent_ = parent; }

  // The opening: the worksheet list filled and its first worksheet loaded.
  void Open();

  // ---- the worksheets ----
  // The names of the live worksheets, sorted as the combo box shows them.
  const std::vector<std::string>& Names() const { return names_; }
  // The list position of the worksheet being edited; -1 when none is (or it is a new one).
  int ListPosition() const { return position_; }
  bool NewWorksheet() const { return new_; }
  const std::string& NewWorksheetName() const { return newName_; }
  int CurrentMfn() const { return currentMfn_; }
  bool Modified() const { return modified_; }
  // Loads the worksheet at list position n; false when no live record has its name any more
  // (the editor then keeps what it holds).
  bool Load(int n);
  // The cataloguer chose list position n: the save prompt for a modified worksheet, then the load.
  // False when the editor stays on the worksheet being edited.
  bool Choose(int n);

  // ---- the lists ----
  const FmtListState& Others() const { return others_; }  // list 1099
  const FmtListState& Sheet() const { return sheet_; }    // list 1100
  const CFmtCatalogue& Catalogue() const { return catalogue_; }
  // ">": the items at these positions of the other fields' list; top is its first visible item.
  void AddSelected(const std::vector<int>& positions, int top);
  // ">>": every entry not in the worksheet yet, one type code of each fixed-length field.
  void AddAll();
  // "<": the items at these positions of the worksheet list; top is its first visible item.
  void RemoveSelected(const std::vector<int>& positions, int top);
  // "<<"
  void RemoveAll();

  // ---- one line ----
  // The entry of the worksheet list's item at this position, or nullptr.
  const WorksheetLine* SheetEntry(int position);
  // The line dialog ended with OK and changes: the entry and its stored line take the values.
  void ReplaceLine(int position, const WorksheetLineValues& values);

  // ---- texts and tabs ----
  const std::string& TextOf(Text which) const { return texts_[which]; }
  // A change of one of the four edits.
  void SetText(Text which, const std::string& text);
  const Tabs& GetTabs() const { return tabs_; }
  // The tabs dialog ended with OK and changes.
  void SetTabs(const Tabs& tabs);

  // ---- commands ----
  // Button 5: true when the worksheet was written.
  bool Save();
  // Button 4, before the name dialog: the save prompt for a modified worksheet; false when the
  // editor stays.
  bool PrepareNew();
  // The names the new worksheet may not have (ignoring case): the list and the empty name.
  std::vector<std::string> NamesNotAllowed() const;
  // The name dialog ended with OK: an empty worksheet of that name, not yet written.
  void StartNew(const std::string& name);
  // The name dialog was cancelled.
  void NewCancelled();
  // Button 6, after asking.
  void Delete();
  // OK: true when the dialog closes. Cancel always closes.
  bool Ok();
  void Cancel();
  void Help();

  // Buttons 5, 3, 8 and the four arrows; button 6.
  bool LinesEnabled() const { return linesEnabled_; }
  bool DeleteEnabled() const { return deleteEnabled_; }

 private:
  enum class Prompt { Go, Stay };
  Prompt AskToSave();
  // Refills the list of names from the database; false when it could not be read. Counts what
  // it found for the decision to create the database anew.
  struct Scan {
    bool exists = false;
    bool opened = false;
    int live = 0;
    int deleted = 0;
    int unavailable = 0;  // locked elsewhere or unreadable
  };
  Scan FillNames();
  // With no worksheet listed: the database created when it may be, else the cataloguer told.
  void NoWorksheets(const Scan& scan);
  void BuildCatalogue();
  // Reads record mfn and shows it as the worksheet at list position n.
  void LoadRecord(int mfn, int n);
  // The MFN of the first record not read as deleted whose name is exactly name; 0 when none.
  int FindByName(const std::string& name) const;
  void ShowNothing();
  void FillLists(int otherTop, int otherSelected, int sheetTop, int sheetSelected);
  void AddLine(const WorksheetLine& entry);
  void DeleteLines(const std::string& lineKey);
  std::vector<std::string> StoredLines();
  bool ReportRefused(int status);

  Paths paths_;
  const CFieldDictionary* dictionary_ = nullptr;
  QWidget* dialogParent_ = nullptr;
  CTyxoDatabase db_;
  CFmtCatalogue catalogue_;
  std::vector<std::string> names_;
  std::array<std::string, 4> texts_;
  Tabs tabs_;
  FmtListState others_, sheet_;
  int position_ = -1;
  int currentMfn_ = 0;
  bool loaded_ = false;  // a stored worksheet is the current record
  bool new_ = false;
  std::string newName_;
  bool modified_ = false;
  bool linesEnabled_ = true;
  bool deleteEnabled_ = true;
};
