#pragma once
// CBusquedaView: the search window's view (form 135, search_form.h) over a search session
// (search_session.h). There is at most one search window; it searches the catalogue of the
// record editor it is bound to.
//
// Binding (OnSetFocus, each time the window becomes active): when the main frame has recorded
// another editor view than the one bound, or on the first activation, that editor becomes the
// bound one: the term browser closes, its catalogue is opened for searching, the hit count and
// the first hit shown start again, the result grid is emptied and the display-field combo filled
// from its field definition table. Then the title and the history combo are refreshed. The
// bound editor is held by a guarded pointer, so that its closing leaves nothing dangling.
//
// The result grid shows a page of ten hits: the MFN and the display field. A double click on
// either column of a row opens that row's MFN in the bound editor (GoToRecord, which first
// offers to save a changed record).
#include <QPointer>
#include <string>

#include "app/documents.h"
#include "search/search_session.h"

class CMainFrame;
class CSearchForm;
class CTermIndexDlg;

class CBusquedaView : public CView {
  Q_OBJECT

 public:
  CBusquedaView(CDocument* document, CMainFrame& frame, QWidget* parent = nullptr);
  ~CBusquedaView() override;

  // CView
  bool IsSearchView() const override { return true; }
  std::string DatabaseName() const override { return session_.DatabaseName(); }
  void OnInitialUpdate() override;
  void OnActivateView(bool active) override;

  void OnSetFocus();
  void OnSearch();
  void OnClearQuery();
  void OnCloseWindow();
  // The operator buttons: the text appended to the end of the query.
  void AppendToQuery(const std::string& text);
  void OnHistorySelect();
  void OnDisplayFieldChange();
  void OnTermIndex();
  void OnPrevPage();
  void OnNextPage();
  void OnResultDblClick();

  // Called by the term browser: the term into the query, joined by " + " to what is there.
  void AppendTerm(const std::string& term);
  void OnTermIndexClosed() { termIndexOpen_ = false; }
  // Called by the document's close.
  bool CloseSearchDatabase() { return session_.CloseDatabase(); }
  void CloseTermIndex();

  CSearchForm& Form() { return *form_; }
  CSearchSession& Session() { return session_; }
  // The term browser while it is open (shown or hidden), else nullptr.
  CTermIndexDlg* TermIndex() const;
  CView* BoundView() const { return bound_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void SetTexts();
  void Bind();
  void FillResultGrid();
  void FillHistoryCombo();
  void FillDisplayFieldCombo();
  int DisplayTag() const;
  void OnFormCommand(int id);

  CMainFrame& frame_;
  CSearchForm* form_;
  CSearchSession session_;
  QPointer<CView> bound_;
  bool firstFocus_ = true;
  bool termIndexOpen_ = false;
  QPointer<CTermIndexDlg> termIndex_;
};
