/*
 * Runs the main window: start-up, menus, status bar, child windows and the timer behind the
 * background retrievals. OnCreate brings the parts up in a fixed order, and afterwards a
 * one-second tick starts the worker or copies the status text into its pane. The status text and
 * the worker's recorded state are shared between threads under statusLock_. Closing first gives
 * the documents a chance to refuse, then OnDestroy stops the timer and waits for the worker.
 */
#include "app/main_frame.h"

#include <QCloseEvent>
#include <QIcon>
#include <QGuiApplication>
#include <QLabel>
#include <QResizeEvent>
#include <QMdiArea>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "app/app_state.h"
#include "app/configuration.h"
#include "app/database_profile.h"
#include "app/documents.h"
#include "app/engine_link.h"
#include "app/message_table_load.h"
#include "app/quorvel_app.h"
#include "app/settings_text.h"
#include "app/toolbar.h"
#include "app/window_menu.h"
#include "app/worker_flags.h"
#include "db/codepage_conversion.h"
#include "db/database.h"
#include "db/message_entries.h"
#include "db/message_table.h"
#include "platform/prompts.h"
#include "platform/system.h"
#include "ui/accelerators.h"
#include "ui/command_ids.h"
#include "ui/command_router.h"
#include "ui/text.h"

// The program's icons and toolbar images live in the library's resources.
static void InitResources() { Q_INIT_RESOURCE(quorvel); }

namespace {

// One starter serves the process. It is empty until SetWorkerStarter is called, and OnTimer starts
// no worker while it is empty.
CMainFrame::WorkerStarter& Starter() {
  static CMainFrame::WorkerStarter starter;
  return starter;
}

// The status bar's panes, placed from the left at their widths one after the other; what lies
// beyond the bar's right edge is cut off.
class StatusPanes : public QWidget {
 public:
  StatusPanes(std::vector<int> widths, QWidget* parent) : QWidget(parent), widths_(std::move(widths)) {
    for (std::size_t i = 0; i < widths_.size(); ++i) {
      auto* pane = new QLabel(this);
      pane->setObjectName(QStringLiteral("pane%1").arg(i));
      // The first pane is drawn without a sunken frame.
      if (i > 0) pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      panes_.push_back(pane);
    }
    setMinimumHeight(panes_.empty() ? 0 : panes_[0]->sizeHint().height() + 4);
  }
  QLabel* Pane(std::size_t i) const { return i < panes_.size() ? panes_[i] : nullptr; }
  QSize sizeHint() const override { return QSize(0, minimumHeight()); }

 protected:
  void resizeEvent(QResizeEvent*) override {
    int x = 0;
    for (std::size_t i = 0; i < panes_.size(); ++i) {
      // A negative width counts as zero, so the next pane starts at the same x.
      int w = std::max(widths_[i], 0);
      panes_[i]->setGeometry(x, 0, w, height());
      x += w;
    }
  }

 private:
  std::vector<int> widths_;
  std::vector<QLabel*> panes_;
};

}  // namespace

CMainFrame::CMainFrame() : mdiArea_(new QMdiArea(this)), clipboardDb_(std::make_unique<CTyxoDatabase>()), timer_(new QTimer(this)) {
  InitResources();
  setCentralWidget(mdiArea_);
  setWindowTitle(QStringLiteral("QUORVEL"));
  setWindowIcon(QIcon(QStringLiteral(":/icons/quorvel.png")));
  // The size is set here because CreateStatusBar later derives the pane widths from width().
  if (QScreen* screen = QGuiApplication::primaryScreen()) resize(screen->availableGeometry().size());
  connect(mdiArea_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
    auto* frame = qobject_cast<CChildFrame*>(window);
    CView* view = frame ? frame->View() : nullptr;
    // A repeated signal for the same view is ignored. On a real change the old view is told before
    // the new one, and when no child window is active the old view is only deactivated.
    if (activatedView_ == view) return;
    if (activatedView_) activatedView_->OnActivateView(false);
    activatedView_ = view;
    if (view) view->OnActivateView(true);
  });
  timer_->setInterval(1000);
  connect(timer_, &QTimer::timeout, this, &CMainFrame::OnTimer);

  OnCommand(ui::cmd::kWindowArrange, [this] { ArrangeIcons(); });
  OnCommand(ui::cmd::kWindowCascade, [this] { CascadeWindows(); });
  OnCommand(ui::cmd::kWindowTileHorz, [this] { TileHorizontally(); });
  OnCommand(ui::cmd::kWindowTileVert, [this] { TileVertically(); });
  OnCommand(ui::cmd::kAppExit, [this] { close(); });
}

CMainFrame::~CMainFrame() {
  // The area's windows go with the base class, after this frame's members: their activation
  // signals must not reach it any more.
  disconnect(mdiArea_, nullptr, this, nullptr);
  // Covers a frame that is destroyed without having been closed; after a normal close this call
  // returns at once.
  OnDestroy();
}

bool CMainFrame::OnCreate() {
  // The status bar must exist before Pane(0) is used further down, and both bars are built before
  // the settings are read, so neither can depend on the configuration.
  CreateToolBar();
  CreateStatusBar();
  ui::InstallAccelerators(this, ui::Router());

  StartEngine();
  ProgramConfig& config = Config();
  std::string problem;
  if (!ReadConfiguration(config, startup_, &problem)) {
    // A cancelled dialog or prompt ends quietly; a settings file that cannot be used is named.
    ReleaseEngine();
    if (problem.empty()) platform::ExitProgram(0);
    platform::ShowMessage(problem, platform::MB_ICONSTOP);
    platform::ExitProgram(-1);
  }
  CTyxoDatabase::SetGizmoFolder(config.GIZMOD);
  if (!config.codePageToWindows.empty()) LoadCodePageTables();
  // From here on texts come from the message table, which is why it is loaded before
  // OpenDatabaseProfile, whose error messages use Msg. Without the table the program ends.
  if (!LoadMessageTable(MessageDatabasePath(config.MSG, config.LANG))) platform::ExitProgram(-1);
  // A failed profile does not stop the start-up; the result is only remembered. An empty DB= skips
  // the attempt and counts as not read.
  startupProfileRead_ = !config.DB.empty() && OpenDatabaseProfile(config.DATA + config.DB + ".par");

  SetStatusText(Msg(msg::kReady));
  Pane(0)->setText(ui::ToQt(Msg(msg::kReady)));

  OpenClipboardDatabase(*clipboardDb_);

  tickCount_ = 0;
  schedule_.interval = SettingsNumber(config.INTERVALZ);
  // With an interval of 0 the timer never runs, so no worker is started and pane 1 is not
  // refreshed by ticks.
  if (schedule_.interval != 0) timer_->start();
  return true;
}

void CMainFrame::CreateToolBar() {
  toolBar_ = new QToolBar(QStringLiteral("Standard"), this);
  toolBar_->setObjectName(QStringLiteral("toolbar128"));
  toolBar_->setMovable(true);
  toolBar_->setAllowedAreas(Qt::AllToolBarAreas);
  toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  toolBar_->setIconSize(QSize(16, 16));
  for (const ToolbarButton& button : ToolbarButtons()) {
    // A command id of 0 marks a separator.
    if (button.commandId == 0) {
      toolBar_->addSeparator();
      continue;
    }
    QAction* action = ui::Router().MakeAction(button.commandId, QString::fromUtf8(button.tip), toolBar_);
    action->setIcon(ToolbarIcon(button.commandId));
    action->setToolTip(QString::fromUtf8(button.tip));
    toolBar_->addAction(action);
  }
  addToolBar(Qt::TopToolBarArea, toolBar_);
}

void CMainFrame::CreateStatusBar() {
  int w = width();
  // At a width of 1024 the panes get 554, 824 and 924. Laid side by side they exceed the bar, so
  // the last one begins at 1378, beyond its right edge. Below 470 the first width is negative and
  // StatusPanes treats it as zero. The widths are computed once and do not follow later resizing.
  paneWidths_ = {w - 470, w - 200, w - 100};
  auto* panes = new StatusPanes(paneWidths_, statusBar());
  statusBar()->addWidget(panes, 1);
  statusBar()->setSizeGripEnabled(false);
  for (std::size_t i = 0; i < paneWidths_.size(); ++i) panes_.push_back(panes->Pane(i));
}

QLabel* CMainFrame::Pane(int index) const {
  return index >= 0 && index < static_cast<int>(panes_.size()) ? panes_[static_cast<std::size_t>(index)] : nullptr;
}

int CMainFrame::PaneWidth(int index) const {
  return index >= 0 && index < static_cast<int>(paneWidths_.size()) ? paneWidths_[static_cast<std::size_t>(index)] : 0;
}

// The current window, unlike the active one, is still reported while another application has the
// focus. The cast gives nullptr for no window or one of another class.
CChildFrame* CMainFrame::ActiveFrame() const { return qobject_cast<CChildFrame*>(mdiArea_->currentSubWindow()); }

CView* CMainFrame::ActiveView() const {
  CChildFrame* frame = ActiveFrame();
  return frame ? frame->View() : nullptr;
}

// The order runs from the innermost target outwards: view, document, child window, main window,
// application. Parts that do not exist are left out, so with no child window open the chain begins
// with this frame.
std::vector<ui::CommandTarget*> CMainFrame::CommandChain() {
  std::vector<ui::CommandTarget*> chain;
  CChildFrame* frame = ActiveFrame();
  CView* view = frame ? frame->View() : nullptr;
  if (view) chain.push_back(view);
  if (view && view->Document()) chain.push_back(view->Document());
  if (frame) chain.push_back(frame);
  chain.push_back(this);
  if (CQuorvelApp* app = TheApp()) chain.push_back(app);
  return chain;
}

void CMainFrame::SetMenuModel(MenuBarModel model) {
  menuModel_ = std::move(model);
  QMenuBar* bar = menuBar();
  bar->clear();
  for (QObject* menu : menus_) menu->deleteLater();  // a menu may be running the command that rebuilds it
  // The old pointers are dropped at once, although the menus themselves live until the event loop
  // deletes them.
  menus_.clear();
  for (const MenuPopup& popup : menuModel_.popups) {
    QMenu* menu = bar->addMenu(ui::ToQt(popup.caption));
    menus_.push_back(menu);
    for (const MenuItem& item : popup.items) {
      if (item.separator) {
        menu->addSeparator();
        continue;
      }
      menu->addAction(ui::Router().MakeAction(item.commandId, ui::ToQt(item.caption), menu));
    }
    ui::Router().WatchMenu(menu);
    // Added after the popup's own items.
    if (WindowMenuList::IsWindowMenu(popup)) new WindowMenuList(menu, mdiArea_);
  }
  bar->update();
}

std::string CMainFrame::TitleForActiveView() const {
  CView* view = ActiveView();
  // A search window has no title of its own here and shows the database of the editor view bound
  // to it. Without a bound view the name is empty.
  if (view && view->IsSearchView()) view = boundEditorView;
  return view ? view->DatabaseName() : "";
}

void CMainFrame::UpdateTitle() {
  setWindowTitle(ui::ToQt(MakeWindowTitle(TitleForActiveView(), MenuProfileName(), Config().LANG)));
}

void CMainFrame::SetStatusText(const std::string& text) {
  // Only the string is changed under the lock; no widget is touched. The label follows when
  // ShowStatusTextInPane1 runs, on the next tick that does not start a worker.
  std::lock_guard lock(statusLock_);
  statusText_ = text;
}

std::string CMainFrame::GetStatusText() const {
  std::lock_guard lock(statusLock_);
  return statusText_;
}

void CMainFrame::ShowStatusTextInPane1() { Pane(1)->setText(ui::ToQt(GetStatusText())); }

// The newest set is at index 0 and older ones move up by one. The cursor is not adjusted, so it
// then points at a different set.
void CMainFrame::PushSearchSet(const CSearchSet& set) { history_.insert(history_.begin(), set); }

CSearchSet CMainFrame::GetNextSearchSet() {
  CSearchSet set;
  if (historyCursor_ >= 0 && historyCursor_ < GetSearchSetCount()) set = history_[static_cast<std::size_t>(historyCursor_)];
  // The cursor advances even when it was out of range. With two sets and the cursor at 0,
  // successive calls return the newest, the older and then default-constructed sets.
  ++historyCursor_;
  return set;
}

CTyxoDatabase& CMainFrame::ClipboardDatabase() { return *clipboardDb_; }

bool CMainFrame::TimerActive() const { return timer_->isActive(); }

void CMainFrame::SetWorkerStarter(WorkerStarter starter) { Starter() = std::move(starter); }

void CMainFrame::OnTimer() {
  // A stop request is cleared only once no worker is running; left set, it would also apply to the
  // next worker.
  if (!ZWorkerRunning && ZStopRequested) ZStopRequested = false;
  ++tickCount_;
  // The test is for equality, so a cycle has one starting tick. ClaimWorkerRunning stands last
  // because it takes the claim, which must not happen on other ticks or without a starter.
  if (tickCount_ == schedule_.StartTick() && Starter() && ClaimWorkerRunning()) {
    // A thread that has ended stays joinable until it is joined, and this must happen before
    // worker_ receives the next one.
    if (worker_.joinable()) worker_.join();  // the previous worker has ended
    {
      std::lock_guard lock(statusLock_);
      // Set before the worker starts. If it were set afterwards, a worker that finished quickly
      // would have its WorkerFinished overwritten and would stay recorded.
      workerRecorded_ = true;
    }
    worker_ = Starter()(*this);
  } else {
    ShowStatusTextInPane1();
  }
  // The count restarts here, so the next tick is number 1 of a new cycle.
  if (tickCount_ >= schedule_.RestartTick()) tickCount_ = 0;
}

void CMainFrame::WorkerFinished() {
  std::lock_guard lock(statusLock_);
  workerRecorded_ = false;
}

bool CMainFrame::WorkerRecorded() const {
  std::lock_guard lock(statusLock_);
  return workerRecorded_;
}

void CMainFrame::OnDestroy() {
  // Both closeEvent and the destructor come here; the work is done once.
  if (destroyed_) return;
  destroyed_ = true;
  // The timer stops first so that no new worker can start. The stop request must precede the join,
  // which would otherwise wait for the worker's whole run. The join is made without statusLock_,
  // because WorkerFinished takes that lock and the two would wait for each other.
  timer_->stop();
  if (WorkerRecorded()) ZStopRequested = true;
  if (worker_.joinable()) worker_.join();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // A document that stayed open (its save did not happen) keeps the window, with its edits and
  // its queued change-log lines.
  if (CQuorvelApp* app = TheApp(); app && !app->OnFileCloseAll()) {
    event->ignore();
    return;
  }
  event->accept();
  OnDestroy();
}

void CMainFrame::ArrangeIcons() {
  // Minimised windows in a row along the bottom of the area, in their order.
  int x = 0;
  for (QMdiSubWindow* window : mdiArea_->subWindowList()) {
    if (!window->isMinimized()) continue;
    // Each window is placed by its own height and width: two minimised windows 160 wide land at x
    // 0 and 160.
    window->move(x, mdiArea_->viewport()->height() - window->height());
    x += window->width();
  }
}

void CMainFrame::CascadeWindows() { mdiArea_->cascadeSubWindows(); }

namespace {
// Splits the area among the visible windows: one above the other (each the full width) or side by
// side (each the full height).
void Tile(QMdiArea* area, bool aboveEachOther) {
  std::vector<QMdiSubWindow*> windows;
  for (QMdiSubWindow* window : area->subWindowList())
    if (window->isVisible() && !window->isMinimized()) windows.push_back(window);
  if (windows.empty()) return;
  const QSize size = area->viewport()->size();
  const int n = static_cast<int>(windows.size());
  const int extent = aboveEachOther ? size.height() : size.width();
  for (int i = 0; i < n; ++i) {
    QMdiSubWindow* window = windows[static_cast<std::size_t>(i)];
    // A maximised window is returned to normal before it is given its share of the area.
    if (window->isMaximized()) window->showNormal();
    // Both edges come from the whole extent, so the rounding remainder is spread and no gap is
    // left: 100 pixels for three windows give starts 0, 33 and 66 with lengths 33, 33 and 34.
    const int from = extent * i / n, length = extent * (i + 1) / n - from;
    if (aboveEachOther)
      window->setGeometry(0, from, size.width(), length);
    else
      window->setGeometry(from, 0, length, size.height());
  }
}
}  // namespace

// Horizontal here means full-width windows stacked one above the other; vertical means side by
// side.
void CMainFrame::TileHorizontally() { Tile(mdiArea_, true); }
void CMainFrame::TileVertically() { Tile(mdiArea_, false); }
