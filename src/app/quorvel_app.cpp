/*
 * Wires the application's commands to their handlers, starts the program and runs the idle work.
 * The constructor registers the handlers before a frame exists, so handlers and the command chain
 * test frame_ when they run. InitInstance then creates the frame, gives both templates its MDI
 * area, builds the menu and opens the first documents. Handlers elsewhere raise
 * Flags().titleRefresh, and OnIdle later turns it into one title update.
 */
#include "app/quorvel_app.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QMdiArea>
#include <QToolBar>
#include <clocale>

#include "app/about_dlg.h"
#include "app/app_state.h"
#include "app/chooser_dlgs.h"
#include "app/config.h"
#include "app/engine_link.h"
#include "app/help_page.h"
#include "app/main_frame.h"
#include "app/message_table_load.h"
#include "app/shell_rules.h"
#include "app/worker_flags.h"
#include "db/message_entries.h"
#include "db/message_table.h"
#include "platform/prompts.h"
#include "platform/system.h"
#include "ui/command_ids.h"
#include "ui/command_router.h"

namespace {

CQuorvelApp* g_app = nullptr;

// The function-local static is constructed on first use, so SetMaintenanceDialog can be called at
// any point of start-up. Until then the callable is empty, and callers must test it before running
// it.
std::function<void()>& MaintenanceDialog() {
  static std::function<void()> run;
  return run;
}

// A record-editor document until the record editor plugs in its own: it reads nothing.
CDocTemplate::Factories EmptyFactories(bool recordEditor) {
  CDocTemplate::Factories f;
  f.document = [] { return std::make_unique<CDocument>(); };
  // The profile name is read when a view is made, not when the template is built, so each new
  // record view gets the name of the database current at that moment.
  f.view = [recordEditor](CDocument* document) -> CView* {
    return new CEmptyView(document, recordEditor, recordEditor ? DbProfile().name : "");
  };
  return f;
}

}  // namespace

CQuorvelApp* TheApp() { return g_app; }

void CQuorvelApp::SetMaintenanceDialog(std::function<void()> run) { MaintenanceDialog() = std::move(run); }

CQuorvelApp::CQuorvelApp()
    : recordTemplate_("record editor", EmptyFactories(true)),
      searchTemplate_("search", EmptyFactories(false)),
      languageChooser_(std::make_unique<CIdiomasDlg>()),
      profileChooser_(std::make_unique<CPerfilesDlg>()) {
  g_app = this;
  using namespace ui::cmd;
  OnCommand(kAppAbout, [this] { OnAppAbout(); });
  OnCommand(kFileNew, [] {});
  // slot is captured by value; a reference would dangle once the loop has ended.
  for (int slot = 0; slot < 5; ++slot) OnCommand(kRecent[slot], [this, slot] { OnRecentDatabase(slot); });
  OnCommand(kFileOpen, [this] { OnFileOpen(); });
  OnCommand(kHelp, [this] { OnHelp(); });
  OnCommand(kChangeLanguage, [this] { OnChangeLanguage(); });
  OnCommand(kChangeProfile, [this] { OnProfile(); });
  OnCommand(kCloseAll, [this] { OnFileCloseAll(); });
  OnUpdate(kCloseAll, [this](ui::CmdUI& state) { state.Enable(frame_ && frame_->ActiveView() != nullptr); });
  OnUpdate(kPasteRecord, [](ui::CmdUI& state) { state.Enable(Flags().clipboardFilled); });
  OnUpdate(kViewClipboard, [](ui::CmdUI& state) { state.Enable(Flags().clipboardFilled); });
  OnCommand(kZ3950Maintenance, [this] { OnZ3950Maintenance(); });
  OnCommand(kAppExit, [this] {
    if (frame_) frame_->close();
  });

  // The lambda tests frame_ on each call: without a frame only the application is offered
  // commands, afterwards the frame's chain is used.
  ui::Router().SetChain([this] {
    return frame_ ? frame_->CommandChain() : std::vector<ui::CommandTarget*>{this};
  });
  if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
    // aboutToBlock fires each time the event loop has run out of events and is about to wait,
    // which makes it the idle hook.
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &CQuorvelApp::OnIdle);
  }
}

CQuorvelApp::~CQuorvelApp() {
  // The frame goes first, while the router's chain and TheApp() still work for code that its
  // teardown runs. The chain captures this, so it has to be cleared before the object is gone.
  frame_.reset();
  ui::Router().SetChain(nullptr);
  if (g_app == this) g_app = nullptr;
}

bool CQuorvelApp::InitInstance(const std::vector<std::string>& args) {
  std::setlocale(LC_ALL, "");
  // Makes the OnFileOpen call further down open the DB= database instead of showing the file
  // dialog.
  Flags().firstOpen = true;
  Flags().titleRefresh = false;

  frame_ = std::make_unique<CMainFrame>();
  // Both templates need the MDI area before a document is opened through them.
  recordTemplate_.SetMdiArea(frame_->MdiArea());
  searchTemplate_.SetMdiArea(frame_->MdiArea());
  if (!frame_->OnCreate()) return false;
  // The menu is built before anything opens, so that a menu database that cannot be read is
  // reported once and before any window shows; opening the DB= database rebuilds it.
  if (!BuildMainMenu(*frame_, CurrentMenuDatabase())) platform::ExitProgram(-1);

  if (!args.empty() && !args[0].empty()) {
    if (!recordTemplate_.OpenDocumentFile(args[0])) return false;
  }
  OnFileOpen();
  LoadEngineCharacterTables(Config().MENU);
  frame_->showMaximized();
  return true;
}

std::string CQuorvelApp::CurrentMenuDatabase() const {
  const ProgramConfig& config = Config();
  return MenuDatabasePath(config.MENU, config.LANG, config.PERFIL);
}

void CQuorvelApp::OnIdle() {
  // inIdle_ turns a nested call into a no-op, should the title or toolbar update lead back here.
  if (inIdle_ || !frame_) return;
  inIdle_ = true;
  // Without an active view the flag stays raised, so the retitle waits until a view is there.
  if (Flags().titleRefresh && frame_->ActiveView()) {
    frame_->UpdateTitle();
    Flags().titleRefresh = false;
  }
  if (frame_->ToolBar()) ui::Router().UpdateActions(frame_->ToolBar()->actions());
  inIdle_ = false;
}

// The caller notes whether a record view was active before its dialog or profile read; the view
// itself is looked up again here, because the active one may have changed since.
void CQuorvelApp::RepaintActiveRecordRows(bool recordViewActive) {
  if (!recordViewActive || !frame_) return;
  if (CView* view = frame_->ActiveView(); view && view->IsRecordView()) view->RepaintRows();
}

void CQuorvelApp::OnHelp() { app::OpenHelpPage(Config().HELP + "manual.htm"); }

bool CQuorvelApp::OnFileCloseAll() {
  Flags().closingAll = true;
  bool all = recordTemplate_.CloseAllDocuments();
  // The call stands to the left of && on purpose: with all first, a record document that stayed
  // open would leave the search documents unasked.
  all = searchTemplate_.CloseAllDocuments() && all;
  Flags().closingAll = false;
  return all;
}

void CQuorvelApp::OnAppAbout() {
  CAboutDlg dlg(frame_.get());
  platform::GetPrompts().RunDialog(dlg);
}

void CQuorvelApp::OnZ3950Maintenance() {
  if (platform::ShowMessage(Msg(msg::kZ3950MaintenanceAsk), platform::MB_YESNO | platform::MB_ICONSTOP) != platform::IDYES) return;
  ZStopRequested = true;
  // A successful claim keeps the worker flag raised while the dialog runs, and the last line of
  // this function lowers it again. The busy branch returns without lowering it, since the flag
  // then belongs to another holder.
  if (!ClaimWorkerRunning()) {
    platform::ShowMessage(Msg(msg::kZ3950Busy), platform::MB_ICONSTOP);
    return;
  }
  if (frame_) frame_->SetStatusText(Msg(msg::kZ3950MaintenanceOpen));
  if (MaintenanceDialog()) MaintenanceDialog()();
  ZWorkerRunning = false;
}

void CQuorvelApp::OpenSearchWindow() {
  if (!frame_) return;
  CView* view = frame_->ActiveView();
  // Stored before the search window is activated below, as ActiveView() would then return the
  // search view.
  frame_->boundEditorView = view;
  if (CChildFrame* editor = frame_->ActiveFrame()) editor->showNormal();
  auto documents = searchTemplate_.Documents();
  // An existing search window is reused: the first document's frame is restored and raised, and a
  // new document is opened only when there is none.
  if (documents.empty()) {
    searchTemplate_.OpenDocumentFile("");
    return;
  }
  CChildFrame* search = searchTemplate_.FrameOf(documents.front());
  if (!search) return;
  if (search->isMinimized()) {
    search->RestoreFromMinimized();
  } else {
    search->showNormal();
    search->raise();
  }
  frame_->MdiArea()->setActiveSubWindow(search);
}
