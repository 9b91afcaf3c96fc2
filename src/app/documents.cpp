/*
 * Ties each document to its child window and view, and takes them down together. The template owns
 * the document through its entry, while the window is a bare pointer there and deletes itself on
 * closing. A close begins either in the window's closeEvent or in CloseDocument; both ask
 * SaveModified first and end in RemoveDocument, which finds nothing to do the second time.
 */
#include "app/documents.h"

#include <QCloseEvent>
#include <QIcon>
#include <QMdiArea>

#include "app/app_state.h"
#include "platform/codepage.h"
#include "ui/text.h"

CDocument::CDocument() = default;
CDocument::~CDocument() = default;

CView::CView(CDocument* document, QWidget* parent) : QWidget(parent), document_(document) {}

CChildFrame::CChildFrame(QWidget* parent) : QMdiSubWindow(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  connect(this, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates before, Qt::WindowStates now) {
    // Only the step into the minimised state is recorded, because that is when the earlier state
    // still tells whether the window was maximised.
    if ((now & Qt::WindowMinimized) && !(before & Qt::WindowMinimized))
      maximizedBeforeMinimized_ = (before & Qt::WindowMaximized) != 0;
  });
}

void CChildFrame::RestoreFromMinimized() {
  if (maximizedBeforeMinimized_) showMaximized();
  else showNormal();
}

CView* CChildFrame::View() const { return qobject_cast<CView*>(widget()); }

CDocument* CChildFrame::Document() const {
  CView* view = View();
  return view ? view->Document() : nullptr;
}

void CChildFrame::closeEvent(QCloseEvent* event) {
  CDocument* document = Document();
  // asked_ is set when CloseDocument has already put the question, so the user does not get it
  // twice.
  if (document && !asked_ && !document->SaveModified()) {
    event->ignore();
    return;
  }
  // The flag covers one close only; the next one asks again.
  asked_ = false;
  event->accept();
  QMdiSubWindow::closeEvent(event);
  // This removes the entry while the window still exists. The destroyed signal that follows calls
  // FrameClosed again, which then finds no entry.
  if (event->isAccepted() && document && document->Template()) document->Template()->FrameClosed(this);
}

CDocTemplate::CDocTemplate(std::string name, Factories factories)
    : name_(std::move(name)), factories_(std::move(factories)) {}

CDocTemplate::~CDocTemplate() {
  // Deleting a frame runs FrameClosed through its destroyed signal. With the entries moved to a
  // local vector, that call searches an empty entries_ and cannot disturb this loop. The documents
  // go at the end of the scope, after their windows.
  auto entries = std::move(entries_);
  entries_.clear();
  for (auto& entry : entries) delete entry.frame;
}

CDocument* CDocTemplate::FindDocument(const std::string& path) const {
  if (path.empty()) return nullptr;
  std::string wanted = platform::UpperWin1252(path);
  for (const auto& entry : entries_) {
    if (platform::UpperWin1252(entry.document->PathName()) == wanted) return entry.document.get();
  }
  return nullptr;
}

CChildFrame* CDocTemplate::FrameOf(const CDocument* document) const {
  for (const auto& entry : entries_)
    if (entry.document.get() == document) return entry.frame;
  return nullptr;
}

std::vector<CDocument*> CDocTemplate::Documents() const {
  std::vector<CDocument*> documents;
  for (const auto& entry : entries_) documents.push_back(entry.document.get());
  return documents;
}

CDocument* CDocTemplate::OpenDocumentFile(const std::string& path) {
  if (CDocument* open = FindDocument(path)) {
    if (CChildFrame* frame = FrameOf(open); frame && area_) {
      if (frame->isMinimized()) frame->showNormal();
      area_->setActiveSubWindow(frame);
    }
    return open;
  }
  if (!area_ || !factories_.document || !factories_.view) return nullptr;
  std::unique_ptr<CDocument> document = factories_.document();
  if (!document) return nullptr;
  document->template_ = this;
  document->SetPathName(path);
  CChildFrame* frame = factories_.frame ? factories_.frame() : new CChildFrame;
  CView* view = factories_.view(document.get());
  document->view_ = view;
  frame->setWidget(view);
  frame->setWindowIcon(QIcon(QStringLiteral(":/icons/quorvel.png")));
  if (frame->windowTitle().isEmpty()) frame->setWindowTitle(view->windowTitle());
  CDocument* raw = document.get();
  entries_.push_back({std::move(document), frame});
  // The frame is only an address by the time destroyed is emitted, so FrameClosed may compare it
  // but not use it. With guard_ as context the connection ends with the template.
  QObject::connect(frame, &QObject::destroyed, &guard_, [this, frame] { FrameClosed(frame); });
  // A window opened while the current one is maximised opens maximised, as in any
  // multiple-document frame.
  QMdiSubWindow* current = area_->currentSubWindow();
  // Read before addSubWindow, since adding and showing the new window can change which one is
  // current.
  const bool maximised = current && current->isMaximized();
  area_->addSubWindow(frame);
  if (maximised) frame->showMaximized();
  else frame->show();
  area_->setActiveSubWindow(frame);
  // Comes last, so the view is already inside a shown, active window.
  view->OnInitialUpdate();
  return raw;
}

void CDocTemplate::FrameClosed(CChildFrame* frame) {
  for (const auto& entry : entries_) {
    if (entry.frame == frame) {
      RemoveDocument(entry.document.get());
      return;
    }
  }
}

void CDocTemplate::RemoveDocument(CDocument* document) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->document.get() != document) continue;
    // The entry goes before OnCloseDocument runs, so a nested call no longer finds this document,
    // and the cleared view_ keeps that hook from reaching the view.
    std::unique_ptr<CDocument> owned = std::move(it->document);
    entries_.erase(it);
    owned->view_ = nullptr;
    owned->OnCloseDocument();
    // Deletion waits for the event loop, because callers such as closeEvent or CloseDocument may
    // still hold the pointer.
    owned.release()->deleteLater();
    return;
  }
}

bool CDocTemplate::CloseDocument(CDocument* document) {
  if (!document->SaveModified()) return false;
  if (CChildFrame* frame = FrameOf(document)) {
    frame->SetAsked();
    frame->close();
  }
  RemoveDocument(document);  // when no window closed it
  return true;
}

bool CDocTemplate::CloseAllDocuments() {
  bool all = true;
  // Documents() returns a separate list, which stays valid while closing shrinks entries_.
  // CloseDocument stands left of && so that one refusal does not keep the remaining documents from
  // being asked.
  for (CDocument* document : Documents()) all = CloseDocument(document) && all;
  return all;
}

CEmptyView::CEmptyView(CDocument* document, bool recordView, std::string databaseName)
    : CView(document), recordView_(recordView), databaseName_(std::move(databaseName)) {
  setMinimumSize(320, 200);
  setWindowTitle(ui::ToQt(databaseName_));
}

void CEmptyView::OnActivateView(bool active) {
  if (active && recordView_) Flags().titleRefresh = true;
}
