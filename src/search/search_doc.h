#pragma once
// The search window's document and MDI window, and their installation in the application's
// search template.
//
// CTyxoDocSearch holds only its title; it reads and stores nothing. Its close closes the search
// database and the term browser of its view, and the menu is rebuilt once the window has gone.
// The same close runs when the bound record editor closes and at Close All.
#include <QPointer>
#include <string>

#include "app/documents.h"

class CBusquedaView;
class CQuorvelApp;

class CTyxoDocSearch : public CDocument {
  Q_OBJECT

 public:
  // The title, shown as the window's caption.
  void SetDocTitle(const std::string& title);
  const std::string& Title() const { return title_; }

  void OnCloseDocument() override;

 private:
  friend void InstallSearchWindow(CQuorvelApp& app);
  QPointer<CBusquedaView> view_;  // the view outlives the document's own pointer to it
  std::string title_;
};

// The search window: without minimise and maximise boxes.
class CChildFrameSearch : public CChildFrame {
  Q_OBJECT

 public:
  explicit CChildFrameSearch(QWidget* parent = nullptr);
};

// Plugs the search window's document, view and window into the application's search template.
void InstallSearchWindow(CQuorvelApp& app);
