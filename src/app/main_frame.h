#pragma once
// The main window: the MDI area with the documents' windows, the menu bar built from the menu
// database (its Window menu lists the open windows, window_menu.h), toolbar 128, the three-pane status bar, the one-second timer that starts the Z39.50
// worker, the search history, the record clipboard's database and the status text the worker
// reports.
//
// OnCreate runs the start-up sequence: toolbar and status bar; engine start; configuration
// (a cancelled file dialog or start-up prompt: the engine is released and the process ends with
// exit code 0, no message; a settings file that cannot be used: it is named in a message saying
// what is wrong and the process ends with exit code -1);
// code-page tables when 106= is set; the message table (missing: the process ends with exit code
// -1 after a fixed message); the DB= profile; the ready text; the clipboard database
// c:\temp\temp.mst; the timer when INTERVALZ= is not 0.
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/config.h"
#include "app/menu_model.h"
#include "app/search_set.h"
#include "app/shell_rules.h"
#include "ui/command_target.h"

class CChildFrame;
class CTyxoDatabase;
class CView;
class QLabel;
class QMdiArea;
class QTimer;
class QToolBar;

class CMainFrame : public QMainWindow, public ui::CommandTarget {
  Q_OBJECT

 public:
  // Starts the Z39.50 worker for the frame and returns its thread. The worker lowers
  // ZWorkerRunning at its end and, as its last act, calls WorkerFinished.
  using WorkerStarter = std::function<std::thread(CMainFrame&)>;

  CMainFrame();
  ~CMainFrame() override;

  // The creation sequence (see above). Returns false when the frame cannot be made.
  bool OnCreate();

  QMdiArea* MdiArea() const { return mdiArea_; }
  QToolBar* ToolBar() const { return toolBar_; }
  // The window of the active document and its view (the last activated one, also while the
  // main window itself is not the active window); nullptr when there is none.
  CChildFrame* ActiveFrame() const;
  CView* ActiveView() const;
  // The targets a command is offered to: active view, its document, its frame, this frame and
  // the application.
  std::vector<ui::CommandTarget*> CommandChain();

  // The menu bar as last built.
  void SetMenuModel(MenuBarModel model);
  const MenuBarModel& MenuModel() const { return menuModel_; }

  // The title for the active view: a record view's database name, or for the search view the
  // name of the record view the search window is bound to.
  std::string TitleForActiveView() const;
  void UpdateTitle();

  // Status bar panes 0 to 2 and the widths they were given at creation.
  QLabel* Pane(int index) const;
  int PaneWidth(int index) const;

  // The worker's status line, shared with the worker thread under the status lock.
  void SetStatusText(const std::string& text);
  std::string GetStatusText() const;

  // Search history, newest first.
  void PushSearchSet(const CSearchSet& set);
  CSearchSet GetNextSearchSet();
  void RewindSearchSets() { historyCursor_ = 0; }
  int GetSearchSetCount() const { return static_cast<int>(history_.size()); }

  // The record clipboard's database, open for the whole process.
  CTyxoDatabase& ClipboardDatabase();
  int clipboardLeaderBase = 0;
  // The record editor that last opened or raised the search window.
  QPointer<CView> boundEditorView;

  const StartupProfile& Startup() const { return startup_; }
  // Whether the creation read the DB= profile and found its catalogue; the first File > Open
  // opens it only then.
  bool StartupProfileRead() const { return startupProfileRead_; }

  // Timer 2: one tick (the timer calls it every second).
  void OnTimer();
  bool TimerActive() const;
  int TickCount() const { return tickCount_; }
  WorkerSchedule Schedule() const { return schedule_; }
  static void SetWorkerStarter(WorkerStarter starter);
  // Called by the worker as its last act: forgets the worker's handle under the status lock.
  void WorkerFinished();
  bool WorkerRecorded() const;

  // Stops the timer and the worker (waiting for it); runs once, when the window goes.
  void OnDestroy();

  // Window arrangement.
  void ArrangeIcons();
  void CascadeWindows();
  void TileHorizontally();
  void TileVertically();

 protected:
  // The close box, the system menu and File > Exit: Close All, then the window goes; when a
  // document stays open (a save it was asked for did not happen), the window stays too.
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateToolBar();
  void CreateStatusBar();
  void ShowStatusTextInPane1();

  QMdiArea* mdiArea_;
  QToolBar* toolBar_ = nullptr;
  std::vector<QLabel*> panes_;
  std::vector<int> paneWidths_;
  std::vector<QObject*> menus_;
  QPointer<CView> activatedView_;
  MenuBarModel menuModel_;

  StartupProfile startup_;
  bool startupProfileRead_ = false;
  std::unique_ptr<CTyxoDatabase> clipboardDb_;

  std::vector<CSearchSet> history_;
  int historyCursor_ = 0;

  QTimer* timer_;
  WorkerSchedule schedule_;
  int tickCount_ = 0;

  mutable std::mutex statusLock_;  // guards statusText_ and workerRecorded_
  std::string statusText_;
  bool workerRecorded_ = false;
  std::thread worker_;  // used by the user-interface thread only
  bool destroyed_ = false;
};
