#pragma once
// CPftListDlg (dialog template 194): the print-format manager of one catalogue. It lists the
// stored formats of its pft21.mst by name, sorted, under a name filter, and adds, copies, edits
// and deletes them, each change written to the database at once. It backs the database up when it
// opens: OK throws the copies away, Cancel puts them back, undoing every change of the run.
//
// The current row is painted 0xE9FFFF. Tab and Down move it to the next row (from the last to the
// first), Up to the previous one, Enter edits it; these keys are taken before any control of the
// dialog sees them. A click makes a row current, a double-click edits it. The filter scrolls the
// first name that begins with its text (ignoring case) to the top without moving the current row.
//
// New and copy ask for a name in the edit dialog until it is neither empty nor listed (a listed
// name is offered to be retyped); edit changes only the script. A write the database refuses, or
// a format that is no longer there, is reported and leaves the list as the database has it.
#include <cstdint>
#include <string>

#include "defs/pft_backup.h"
#include "defs/pft_edit_dlg.h"
#include "defs/pft_store.h"
#include "ui/dialog_base.h"

class CMSFlexGrid;
class QLineEdit;

class CPftListDlg : public ui::CDialogBase {
  Q_OBJECT

 public:
  enum : int { kTemplate = 194, kFilter = 1121, kGrid = 1114, kNew = 3, kEdit = 4, kCopy = 7, kDelete = 6, kHelp = 8 };
  static constexpr std::uint32_t kCurrentColor = 0xE9FFFF;
  static constexpr std::uint32_t kWhite = 0xFFFFFF;
  static constexpr int kNameWidth = 4500;  // twips

  explicit CPftListDlg(QWidget* parent = nullptr);

  std::string DialogName() const override { return "CPftListDlg"; }

  // Before each run: the full path of pft21.mst, of its help page, and the catalogue's name for
  // the title.
  void SetDatabasePath(const std::string& path) { store_.SetPath(path); }
  void SetHelpPath(const std::string& path) { helpPath_ = path; }
  void SetDatabaseName(const std::string& name) { databaseName_ = name; }

  CMSFlexGrid* Grid() const { return grid_; }
  // The grid row of the current format; 0 when none is listed.
  int CurrentRow() const { return current_; }
  const CPftStore& Store() const { return store_; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FillGrid();
  void PaintRow(int row, std::uint32_t color);
  void SetCurrentRow(int row);
  // Tab, Down, Up and Enter: true when the key was taken.
  bool TakeKey(int key);

  void OnFilterChanged();
  void OnGridClick();
  void OnNew();
  void OnCopy();
  void OnEdit();
  void OnDelete();
  void OnHelp();
  // Asks for a new name for the edit dialog's script and adds the format.
  void NameLoop();
  // Tells the cataloguer about a change that did not happen; false when it did not.
  bool Check(const CPftStore::Outcome& outcome);

  std::string helpPath_, databaseName_;
  CPftStore store_;
  CPftBackup backup_;
  CPftEditDlg* editDlg_;
  CMSFlexGrid* grid_;
  QLineEdit* filter_;
  int current_ = 0;
};
