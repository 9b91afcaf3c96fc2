#pragma once
// CTermLookupDlg (dialog template 131): the index-term lookup. The cataloguer types the start of
// a term, searches, pages on with "->", may open a listed record in the record viewer, and
// takes the field of the highlighted record with OK or a double click. What is listed is
// TermLookup's (editor/term_lookup.h); the dialog's engine space is given back when it closes.
#include <string>

#include "editor/term_lookup.h"
#include "ui/dialog_base.h"

class CMSFlexGrid;
class QLineEdit;

class CTermLookupDlg : public ui::CDialogBase {
  Q_OBJECT

 public:
  enum : int {
    kTemplate = 131,
    kKey = 1005,
    kSearch = 1006,
    kGrid = 1004,
    kView = 5,
    kNextPage = 4,
    kKeyLabel = 1119,
  };

  explicit CTermLookupDlg(QWidget* parent = nullptr);
  ~CTermLookupDlg() override;

  std::string DialogName() const override { return "CTermLookupDlg"; }

  // The database path (with ".MST"), the field spec ("v" + tag) and the key prefix; before the
  // dialog runs.
  void SetSource(const std::string& path, const std::string& fieldSpec, const std::string& prefix);
  // The field text of the highlighted row; "" when that row holds none.
  std::string GetResult() const;
  int DoModal();

  // The cataloguer's actions, as the controls call them.
  void OnSearch();
  void OnNextPage();
  void OnView();
  void OnClickGrid();

  CMSFlexGrid& Grid() { return *grid_; }
  QLineEdit& KeyEdit() { return *key_; }
  int RememberedRow() const { return remembered_; }
  const TermLookup& Lookup() const { return lookup_; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  bool RunSearch();
  void ShowPage();
  void SetRowBack(int row, std::uint32_t color);

  TermLookup lookup_;
  int remembered_ = 0;
  CMSFlexGrid* grid_;
  QLineEdit* key_;
};
