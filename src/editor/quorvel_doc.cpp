#include "editor/quorvel_doc.h"

#include "app/main_frame.h"
#include "app/message_table_load.h"
#include "app/quorvel_app.h"
#include "editor/drop_database.h"
#include "editor/glyph_actions.h"
#include "editor/punctuation.h"
#include "editor/quorvel_view.h"
#include "editor/record_panels.h"
#include "editor/record_view_dlg.h"
#include "editor/view_hooks.h"
#include "ui/command_ids.h"

CQuorvelDoc::CQuorvelDoc() { OnCommand(ui::cmd::kCloseDatabase, [this] { OnFileClose(); }); }

CQuorvelView* CQuorvelDoc::RecordView() const { return qobject_cast<CQuorvelView*>(View()); }

bool CQuorvelDoc::SaveModified() {
  CQuorvelView* view = RecordView();
  if (!view) return true;
  // The database goes first because it can refuse: a cancelled save prompt returns here with the
  // search window still open.
  if (!view->CloseDatabase()) return false;
  CloseBoundSearchDocument(*view);
  return true;
}

void CQuorvelDoc::CloseBoundSearchDocument(CQuorvelView& view) {
  CQuorvelApp* app = TheApp();
  // Only the view that the main frame holds as its bound editor takes a search window along;
  // closing another catalogue leaves it alone.
  if (!app || !app->MainFrame() || app->MainFrame()->boundEditorView != &view) return;
  std::vector<CDocument*> searches = app->SearchTemplate().Documents();
  if (!searches.empty()) app->SearchTemplate().CloseDocument(searches.front());
}

void CQuorvelDoc::OnCloseDocument() {
  CQuorvelApp* app = TheApp();
  if (app && app->MainFrame()) BuildMainMenu(*app->MainFrame(), app->CurrentMenuDatabase());
}

void CQuorvelDoc::OnFileClose() {
  if (Template()) Template()->CloseDocument(this);
}

CRecordFrame::CRecordFrame(QWidget* parent) : CChildFrame(parent) {
  OnUpdate(ui::cmd::kDeleteRecord, [this](ui::CmdUI& state) {
    if (auto* view = qobject_cast<CQuorvelView*>(View())) state.Enable(view->Session().NotDeleted() && !view->Session().Unreadable());
  });
  OnUpdate(ui::cmd::kUndeleteRecord, [this](ui::CmdUI& state) {
    if (auto* view = qobject_cast<CQuorvelView*>(View())) state.Enable(!view->Session().NotDeleted() && !view->Session().Unreadable());
  });
  // A record locked elsewhere is read-only: nothing of it may be written.
  for (int id : {ui::cmd::kSaveRecord, ui::cmd::kDeleteAllFields}) {
    OnUpdate(id, [this](ui::CmdUI& state) {
      if (auto* view = qobject_cast<CQuorvelView*>(View())) state.Enable(!view->Session().Unreadable());
    });
  }
}

void InstallRecordEditor(CDocTemplate& recordTemplate) {
  CDocTemplate::Factories f;
  f.document = [] { return std::make_unique<CQuorvelDoc>(); };
  f.view = [](CDocument* document) -> CView* { return new CQuorvelView(document); };
  f.frame = [] { return new CRecordFrame; };
  recordTemplate.SetFactories(std::move(f));
  InstallRecordViewer();
  InstallRecordPanels(ViewHooks());
  InstallGlyphActions(ViewHooks());
  InstallPunctuation(ViewHooks());
  InstallDropDatabase(ViewHooks());
}
