#pragma once
// CTermIndexDlg: the modeless index-term browser (template 137) of the search window. It lists
// the dictionary of the searched database 100 terms a page, starting from the prefix typed in
// edit 1029, in list 1027; "<<" (1030) and ">>" (1031) page. Choosing a line copies its term into
// the prefix edit without listing again; a double click inserts the term into the owner's query.
//
// Enter, Escape and the close box only hide it; the owner shows it again and destroys it. Its
// destruction tells the owner (OnTermIndexClosed).
#include <QPointer>
#include <string>

#include "search/term_browser.h"
#include "ui/dialog_base.h"

class CBusquedaView;
class QLineEdit;
class QListWidget;

namespace form137 {
inline constexpr int kTemplate = 137;
inline constexpr int kPrefix = 1029;
inline constexpr int kTerms = 1027;
inline constexpr int kPrevPage = 1030;
inline constexpr int kNextPage = 1031;
}  // namespace form137

class CTermIndexDlg : public ui::CDialogBase {
  Q_OBJECT

 public:
  CTermIndexDlg(CBusquedaView* owner, QWidget* parent);
  ~CTermIndexDlg() override;

  std::string DialogName() const override { return "CTermIndexDlg"; }

  // A copy of the owner's database object (same engine space), replacing the previous one.
  void SetDatabase(const CTyxoDatabase& db) { browser_.SetDatabase(db); }
  const CTermBrowser& Browser() const { return browser_; }

  // The list from the prefix edit's text.
  void ListFromPrefix();
  void OnNextPage();
  void OnPrevPage();
  // The selected line's term into the prefix edit, without listing again.
  void OnSelectTerm();
  // The selected line's term into the owner's query.
  void OnDoubleClickTerm();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void OnOK() override { hide(); }
  void OnCancel() override { hide(); }
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowLines();
  void OnPrefixChanged();

  QPointer<CBusquedaView> owner_;
  CTermBrowser browser_;
  QLineEdit* prefix_;
  QListWidget* terms_;
  bool relist_ = true;
};
