/*
 * Supplies the factories that make the search window's document, view and frame, and releases the
 * view's database and term browser at close. The view factory records the view in the document,
 * which is how OnCloseDocument reaches it.
 */
#include "search/search_doc.h"

#include "app/main_frame.h"
#include "app/message_table_load.h"
#include "app/quorvel_app.h"
#include "search/busqueda_view.h"
#include "ui/text.h"

void CTyxoDocSearch::SetDocTitle(const std::string& title) {
  title_ = title;
  if (Template())
    if (CChildFrame* frame = Template()->FrameOf(this)) frame->setWindowTitle(ui::ToQt(title));
}

void CTyxoDocSearch::OnCloseDocument() {
  // The view may already be destroyed; the menu is rebuilt either way.
  if (view_) {
    view_->CloseSearchDatabase();
    view_->CloseTermIndex();
  }
  CQuorvelApp* app = TheApp();
  if (app && app->MainFrame()) BuildMainMenu(*app->MainFrame(), app->CurrentMenuDatabase());
}

CChildFrameSearch::CChildFrameSearch(QWidget* parent) : CChildFrame(parent) {
  setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

void InstallSearchWindow(CQuorvelApp& app) {
  CDocTemplate::Factories f;
  f.document = [] { return std::make_unique<CTyxoDocSearch>(); };
  f.view = [&app](CDocument* document) -> CView* {
    // The main frame is fetched when a view is made, so it must exist by then, not at
    // installation.
    auto* view = new CBusquedaView(document, *app.MainFrame());
    if (auto* search = qobject_cast<CTyxoDocSearch*>(document)) search->view_ = view;
    return view;
  };
  f.frame = [] { return new CChildFrameSearch; };
  app.SearchTemplate().SetFactories(std::move(f));
}
