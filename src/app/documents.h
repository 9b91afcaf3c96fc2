#pragma once
// Documents, their views and child windows, and the templates that make them: the small
// document manager of the application.
//
// A template opens a document for a path (or activates the one already open for that path),
// makes its child window inside the main window's MDI area with one view, and closes its
// documents. The record editor and the search window plug their own classes into the two
// templates through factories; until they do, the templates make an empty window.
#include <QMdiSubWindow>
#include <QObject>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/command_target.h"

class CDocTemplate;
class CView;
class QMdiArea;

class CDocument : public QObject, public ui::CommandTarget {
  Q_OBJECT

 public:
  CDocument();
  ~CDocument() override;

  const std::string& PathName() const { return pathName_; }
  void SetPathName(const std::string& path) { pathName_ = path; }
  CDocTemplate* Template() const { return template_; }
  CView* View() const { return view_; }

  // Asks whether the document may close (a record editor offers to save its record here);
  // false keeps it open.
  virtual bool SaveModified() { return true; }
  // The document's own close, just before it goes (closes its databases).
  virtual void OnCloseDocument() {}

 private:
  friend class CDocTemplate;
  std::string pathName_;
  CDocTemplate* template_ = nullptr;
  CView* view_ = nullptr;
};

class CView : public QWidget, public ui::CommandTarget {
  Q_OBJECT

 public:
  explicit CView(CDocument* document, QWidget* parent = nullptr);

  CDocument* Document() const { return document_; }

  virtual bool IsRecordView() const { return false; }
  virtual bool IsSearchView() const { return false; }
  // A record view's database name, shown in the main window's title.
  virtual std::string DatabaseName() const { return ""; }

  // Called once the view sits in its window.
  virtual void OnInitialUpdate() {}
  // The view's window became (or stopped being) the active one.
  virtual void OnActivateView(bool /*active*/) {}
  // File > Open was cancelled or failed while this record view was active: repaint the rows.
  virtual void RepaintRows() {}
  // The interface language changed; oldNoWorksheet is the previous text of the "no worksheet"
  // entry of the worksheet list.
  virtual void Recaption(const std::string& /*oldNoWorksheet*/) {}

 private:
  CDocument* document_;
};

class CChildFrame : public QMdiSubWindow, public ui::CommandTarget {
  Q_OBJECT

 public:
  explicit CChildFrame(QWidget* parent = nullptr);

  CView* View() const;
  CDocument* Document() const;
  // The next close does not ask the document again (it has been asked).
  void SetAsked() { asked_ = true; }
  // Shows a minimised window again as it was before: maximised or normal.
  void RestoreFromMinimized();

 protected:
  // The close box asks the document first.
  void closeEvent(QCloseEvent* event) override;

 private:
  bool asked_ = false;
  bool maximizedBeforeMinimized_ = false;
};

class CDocTemplate {
 public:
  struct Factories {
    std::function<std::unique_ptr<CDocument>()> document;
    std::function<CView*(CDocument*)> view;
    std::function<CChildFrame*()> frame;
  };

  CDocTemplate(std::string name, Factories factories);
  ~CDocTemplate();

  const std::string& Name() const { return name_; }
  void SetFactories(Factories factories) { factories_ = std::move(factories); }
  void SetMdiArea(QMdiArea* area) { area_ = area; }

  // Opens a document for path, or activates the one open for it (paths compared without regard
  // to case). An empty path always makes a new document. Returns the document, or nullptr.
  CDocument* OpenDocumentFile(const std::string& path);
  // Closes every document: each is asked first (SaveModified) and stays when it refuses.
  // False when one stayed.
  bool CloseAllDocuments();
  // Closes one document (asking it first); false when it stayed.
  bool CloseDocument(CDocument* document);

  std::vector<CDocument*> Documents() const;
  CDocument* FindDocument(const std::string& path) const;
  CChildFrame* FrameOf(const CDocument* document) const;

 private:
  friend class CChildFrame;
  // The window of a document went away: the document closes and goes with it.
  void FrameClosed(CChildFrame* frame);
  void RemoveDocument(CDocument* document);

  std::string name_;
  Factories factories_;
  QMdiArea* area_ = nullptr;
  struct Entry {
    std::unique_ptr<CDocument> document;
    CChildFrame* frame;  // removed with its entry when it is destroyed
  };
  std::vector<Entry> entries_;
  QObject guard_;  // ends the connections to frames that outlive the template
};

// A document's own view class when none has been plugged in: an empty window.
class CEmptyView : public CView {
  Q_OBJECT

 public:
  CEmptyView(CDocument* document, bool recordView, std::string databaseName);

  bool IsRecordView() const override { return recordView_; }
  bool IsSearchView() const override { return !recordView_; }
  std::string DatabaseName() const override { return databaseName_; }
  void OnActivateView(bool active) override;

 private:
  bool recordView_;
  std::string databaseName_;
};
