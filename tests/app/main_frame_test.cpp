/*
 * Takes the main window through short sessions in a Shell fixture: timer ticks, closing, titles,
 * window arrangement, search history, help and Z39.50 maintenance. A test scripts the answers it
 * expects on shell.prompts, runs a command or calls a handler such as OnTimer or OnIdle, then
 * checks windows, titles and flags. Worker tests swap the thread body through
 * CMainFrame::SetWorkerStarter, and the two threads coordinate through ZWorkerRunning and
 * ZStopRequested. Timer and idle handlers are called directly, so tick counts are exact and do not
 * depend on real time.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <atomic>
#include <functional>
#include <chrono>
#include <thread>

#include "app/app_state.h"
#include "app/config.h"
#include "app/save_record_dlg.h"
#include "app/worker_flags.h"
#include "platform/prompts.h"
#include "shell_fixture.h"
#include "ui/command_ids.h"

namespace {

// A stand-in for the Z39.50 worker: it runs until released or asked to stop, then lowers
// ZWorkerRunning and, as its last act, forgets its handle.
struct FakeWorker {
  // Filled by the starter, which runs inside OnTimer on the test's own thread, so it needs no
  // lock.
  std::vector<int> startTicks;
  // Atomic because the test thread sets it while the worker thread polls it; sawStop crosses the
  // other way.
  std::atomic<bool> release{false};
  std::atomic<bool> sawStop{false};
  // Set before the starter runs. Each start copies it into the thread, so a later change affects
  // only workers started afterwards.
  bool hold = false;

  // The starter keeps references to this object and to the frame, so both must outlive it and each
  // thread it has started.
  void Install(CMainFrame& frame) {
    CMainFrame::SetWorkerStarter([this, &frame](CMainFrame& f) {
      EXPECT_EQ(&f, &frame);
      startTicks.push_back(f.TickCount());
      bool keep = hold;
      return std::thread([this, keep, &f] {
        while (keep && !release && !ZStopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Stored before the running flag falls, so a test that finds the flag down reads the final
        // value.
        sawStop = ZStopRequested.load();
        ZWorkerRunning = false;
        // The frame is still used after ZWorkerRunning has fallen, so it must outlive the thread
        // and not just the flag.
        f.WorkerFinished();
      });
    });
  }
  // The installed starter captures this object and must not be callable once it is gone. A held
  // thread uses the object too, so it has to end before this point.
  ~FakeWorker() { CMainFrame::SetWorkerStarter(nullptr); }
};

// Returns as soon as the flag falls, which can be just before WorkerFinished has run. Callers may
// rely on the flag here, not on WorkerRecorded.
void WaitUntilNoWorker() {
  while (ZWorkerRunning) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// A document whose close offers to save, as a record editor does. With saveFails a Yes keeps
// the document, as a save that did not happen does.
class ChangedDocument : public CDocument {
 public:
  // Both pointers are borrowed. saveFails is read at each close, so a test can flip the value
  // while the document is open; null means that a Yes succeeds.
  explicit ChangedDocument(std::vector<int>* answers, const bool* saveFails = nullptr)
      : answers_(answers), saveFails_(saveFails) {}
  // The dialog's own result decides, not the return value of RunDialog, and it is logged even when
  // the close is refused. Yes logs 0 and returns false only while *saveFails is true; No logs 1
  // and returns true whatever saveFails says; Cancel logs 2 and returns false.
  bool SaveModified() override {
    CSaveRecordDlg dlg;
    dlg.SetRecordName(PathName());
    platform::GetPrompts().RunDialog(dlg);
    answers_->push_back(dlg.GetResult());
    if (dlg.GetResult() == CSaveRecordDlg::kSave && saveFails_ && *saveFails_) return false;
    return dlg.GetResult() != CSaveRecordDlg::kStay;
  }

 private:
  std::vector<int>* answers_;
  const bool* saveFails_;
};

// The save prompt's answer: the button clicked.
std::function<int(platform::ModalDialog&)> Click(int button) {
  // Clicks after InitDialog, without a user. The reference cast throws if another kind of dialog
  // arrives, and IDOK is returned even for No because SaveModified looks at the dialog's result
  // instead.
  return [button](platform::ModalDialog& d) {
    auto& dlg = dynamic_cast<CSaveRecordDlg&>(d);
    dlg.InitDialog();
    dlg.Control<QPushButton>(button)->click();
    return platform::IDOK;
  };
}

// A view that fits its window to its form once it sits in it, as the record view does.
class FittingView : public CEmptyView {
 public:
  FittingView(CDocument* document, std::string name) : CEmptyView(document, true, std::move(name)) {}
  void OnInitialUpdate() override {
    // The parent is an MDI window only once the view has been placed in one; before that the cast
    // gives null and nothing is resized.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->resize(400, 300);
  }
};

}  // namespace

// Each case runs a few ticks past its last expected start: 65 ticks at interval 20 pass 20, 40 and
// 60, and 140 ticks at 45 pass 45, 90 and 135.
TEST(WorkerTimer, StartsOnTheIntervalsTickWhileNoWorkerRuns) {
  struct Case {
    const char* setting;
    bool hold;
    int ticks;
    std::vector<int> starts;
  } cases[] = {
      {"INTERVALZ=20", false, 65, {20, 40, 60}},
      {"INTERVALZ=5", false, 45, {20, 40}},  // raised to 20
      {"INTERVALZ=45", false, 140, {45, 90, 135}},
      {"INTERVALZ=20", true, 65, {20}},  // still running at 40 and 60
  };
  for (const auto& c : cases) {
    // SERVERZ has to be given as well, because without it the interval is read as 0 and no worker
    // would start.
    Shell shell({c.setting, "SERVERZ=\\quorvel\\z\\"});
    shell.Start();
    CMainFrame& frame = shell.Frame();
    EXPECT_TRUE(frame.TimerActive()) << c.setting;
    FakeWorker worker;
    worker.hold = c.hold;
    worker.Install(frame);
    std::vector<int> startedAt;
    for (int tick = 1; tick <= c.ticks; ++tick) {
      // A different text on each tick, so a pane left over from the tick before cannot pass the
      // check.
      frame.SetStatusText("status " + std::to_string(tick));
      // The starter records its call before OnTimer returns, so a grown vector means that this
      // very tick started a worker.
      std::size_t before = worker.startTicks.size();
      frame.OnTimer();
      if (worker.startTicks.size() == before) {
        // Every tick that starts no worker shows the status text.
        EXPECT_EQ(ui::FromQt(frame.Pane(1)->text()), "status " + std::to_string(tick)) << c.setting << " tick " << tick;
      } else {
        startedAt.push_back(tick);
        // Ticks follow one another without delay, so a short worker from tick 20 might still be
        // running at tick 40 unless the loop waits for it here.
        if (c.hold) EXPECT_TRUE(frame.WorkerRecorded());
        else WaitUntilNoWorker();
      }
    }
    EXPECT_EQ(startedAt, c.starts) << c.setting;
    worker.release = true;
    // Closing must finish with the thread before the block ends, because worker is declared after
    // shell and is destroyed first.
    frame.close();
    EXPECT_FALSE(frame.WorkerRecorded());
  }
}

TEST(WorkerTimer, NoTimerWithoutAnIntervalAndTheStopFlagIsLoweredWhenIdle) {
  {
    // The inner block ends this shell before the second one is built.
    Shell shell({"INTERVALZ=0"});
    shell.Start();
    EXPECT_FALSE(shell.Frame().TimerActive());
  }
  Shell shell({"INTERVALZ=20", "SERVERZ=\\quorvel\\z\\"});
  shell.Start();
  // No real thread is involved: the flags are set by hand, and two ticks stay well short of the
  // interval of 20, so no start is due.
  ZStopRequested = true;
  ZWorkerRunning = true;
  shell.Frame().OnTimer();
  EXPECT_TRUE(ZStopRequested) << "kept while a worker runs";
  ZWorkerRunning = false;
  shell.Frame().OnTimer();
  EXPECT_FALSE(ZStopRequested);
}

TEST(MainFrame, ClosingWaitsForTheWorkerToStopAtItsNextCheck) {
  Shell shell({"INTERVALZ=20", "SERVERZ=\\quorvel\\z\\"});
  shell.Start();
  CMainFrame& frame = shell.Frame();
  FakeWorker worker;
  // The worker is never released, so only a raised ZStopRequested can end it. A close that waited
  // without asking would hang here.
  worker.hold = true;
  worker.Install(frame);
  for (int tick = 0; tick < 20; ++tick) frame.OnTimer();
  ASSERT_EQ(worker.startTicks.size(), 1u);
  // FakeWorker only ever lowers this flag, so finding it up shows that the starting side raised
  // it.
  ASSERT_TRUE(ZWorkerRunning);
  frame.close();
  // Read straight after close() with no waiting in the test, which shows that close() itself
  // waited for the thread.
  EXPECT_TRUE(worker.sawStop) << "the worker ended because it was asked to stop";
  EXPECT_FALSE(ZWorkerRunning);
  EXPECT_FALSE(frame.WorkerRecorded());
  EXPECT_FALSE(frame.TimerActive());
}

TEST(MainFrame, CloseAllOffersOnlyYesOrNo) {
  Shell shell;
  shell.inst.WriteMessages("en", {{1, "Yes"}, {2, "Cancel"}, {3, "No"}, {135, "Record"}, {457, "Ready"}});
  shell.Start();
  std::vector<int> answers;
  // The documents write into answers, which is destroyed before shell, so all of them have to be
  // closed by the end of the test.
  shell.app->RecordTemplate().SetFactories(
      {[&] { return std::make_unique<ChangedDocument>(&answers); },
       [](CDocument* d) -> CView* { return new CEmptyView(d, true, "x"); }, nullptr});
  shell.app->RecordTemplate().OpenDocumentFile("C:\\one.mst");
  shell.app->RecordTemplate().OpenDocumentFile("C:\\two.mst");
  ASSERT_EQ(shell.Views().size(), 2u);

  // Unlike Click, this also checks that Cancel is disabled, so using it states that the prompt
  // appears during Close All.
  auto answer = [](int button) {
    return [button](platform::ModalDialog& d) {
      auto& dlg = dynamic_cast<CSaveRecordDlg&>(d);
      dlg.InitDialog();
      EXPECT_FALSE(dlg.Control<QPushButton>(CSaveRecordDlg::kCancel)->isEnabled());
      dlg.Control<QPushButton>(button)->click();
      return platform::IDOK;
    };
  };
  shell.prompts.ExpectDialog("CSaveRecordDlg", answer(CSaveRecordDlg::kYes))
      .ExpectDialog("CSaveRecordDlg", answer(CSaveRecordDlg::kNo));
  EXPECT_TRUE(shell.Run(ui::cmd::kCloseAll));
  // 0 is Yes and 1 is No, in the order in which the two documents were asked.
  EXPECT_EQ(answers, (std::vector<int>{0, 1}));
  EXPECT_TRUE(shell.Views().empty());
  EXPECT_TRUE(shell.app->RecordTemplate().Documents().empty());
  EXPECT_FALSE(Flags().closingAll);
  EXPECT_FALSE(ui::Router().IsEnabled(ui::cmd::kCloseAll)) << "no view is active";

  // Outside Close All the prompt offers Cancel, which keeps the document.
  shell.app->RecordTemplate().OpenDocumentFile("C:\\three.mst");
  shell.prompts.ExpectDialog("CSaveRecordDlg", [](platform::ModalDialog& d) {
    auto& dlg = dynamic_cast<CSaveRecordDlg&>(d);
    dlg.InitDialog();
    EXPECT_TRUE(dlg.Control<QPushButton>(CSaveRecordDlg::kCancel)->isEnabled());
    dlg.Control<QPushButton>(CSaveRecordDlg::kCancel)->click();
    return platform::IDCANCEL;
  });
  // Cancel makes SaveModified return false, so the child window and its view survive the close.
  shell.Frame().ActiveFrame()->close();
  EXPECT_EQ(shell.Views().size(), 1u);
  EXPECT_EQ(answers.back(), 2);

  // Closing the main window closes it through Close All.
  shell.prompts.ExpectDialog("CSaveRecordDlg", answer(CSaveRecordDlg::kNo));
  // The scripted answer expects a disabled Cancel, which it would not find if the window asked as
  // for a single document.
  shell.Frame().close();
  EXPECT_TRUE(shell.app->RecordTemplate().Documents().empty());
}

TEST(MainFrame, ClosingKeepsTheWindowWhenASaveDidNotHappen) {
  Shell shell({"INTERVALZ=20", "SERVERZ=\\quorvel\\z\\"});
  shell.inst.WriteMessages("en", {{1, "Yes"}, {2, "Cancel"}, {3, "No"}, {135, "Record"}, {457, "Ready"}});
  shell.Start();
  std::vector<int> answers;
  bool saveFails = true;
  shell.app->RecordTemplate().SetFactories(
      {[&] { return std::make_unique<ChangedDocument>(&answers, &saveFails); },
       [](CDocument* d) -> CView* { return new CEmptyView(d, true, "x"); }, nullptr});
  shell.app->RecordTemplate().OpenDocumentFile("C:\\one.mst");
  shell.app->RecordTemplate().OpenDocumentFile("C:\\two.mst");
  CMainFrame& frame = shell.Frame();

  // Yes on the first, whose save fails; No on the second.
  shell.prompts.ExpectDialog("CSaveRecordDlg", Click(CSaveRecordDlg::kYes))
      .ExpectDialog("CSaveRecordDlg", Click(CSaveRecordDlg::kNo));
  // The refusal of the first document does not end the round: the second is still asked and
  // closes, and only then does close() report false.
  EXPECT_FALSE(frame.close());
  EXPECT_TRUE(frame.isVisible());
  auto documents = shell.app->RecordTemplate().Documents();
  ASSERT_EQ(documents.size(), 1u);
  EXPECT_EQ(documents[0]->PathName(), "C:\\one.mst") << "the document whose save did not happen stays";
  EXPECT_EQ(shell.Views().size(), 1u);
  EXPECT_TRUE(frame.TimerActive()) << "the window was not destroyed";
  EXPECT_FALSE(Flags().closingAll);

  // Once the save works the window goes.
  saveFails = false;
  // One dialog is enough, since only the document that stayed is asked again.
  shell.prompts.ExpectDialog("CSaveRecordDlg", Click(CSaveRecordDlg::kYes));
  EXPECT_TRUE(frame.close());
  EXPECT_TRUE(shell.app->RecordTemplate().Documents().empty());
  EXPECT_FALSE(frame.TimerActive());
}

TEST(MainFrame, IdleRetitlesForTheActiveViewOrTheSearchWindowsEditor) {
  Shell shell;
  shell.inst.WriteCatalogue("books", "books.par");
  shell.inst.WriteCatalogue("maps", "maps.par");
  shell.Start();
  // Each File Open takes the next scripted path, so maps is opened last and is the active view.
  shell.prompts.ExpectFileDialog("C:\\quorvel\\par\\books.par").ExpectFileDialog("C:\\quorvel\\par\\maps.par");
  shell.Run(ui::cmd::kFileOpen);
  shell.Run(ui::cmd::kFileOpen);
  EXPECT_EQ(shell.Title(), "maps - QUORVEL [Full menus : en]");

  CMainFrame& frame = shell.Frame();
  // subWindowList gives creation order by default, so the first entry is books even though maps is
  // active.
  QMdiSubWindow* books = frame.MdiArea()->subWindowList().at(0);
  // Lowered by hand so that only the activation on the next line can raise it again.
  Flags().titleRefresh = false;
  frame.MdiArea()->setActiveSubWindow(books);
  EXPECT_TRUE(Flags().titleRefresh) << "activating a record view asks for a new title";
  shell.app->OnIdle();
  EXPECT_EQ(shell.Title(), "books - QUORVEL [Full menus : en]");
  EXPECT_FALSE(Flags().titleRefresh);

  // The search window shows the name of the editor it is bound to.
  shell.app->OpenSearchWindow();
  ASSERT_EQ(shell.Views().size(), 3u);
  EXPECT_TRUE(frame.ActiveView()->IsSearchView());
  // books was active when the search window opened, so that is the editor it is bound to.
  EXPECT_EQ(frame.boundEditorView.data(), shell.Views()[0]);
  // Changing the profile name alone does not ask for a new title, so the flag is raised by hand.
  // The title still says books although the search view is the active one.
  MenuProfileName() = "Other";
  Flags().titleRefresh = true;
  shell.app->OnIdle();
  EXPECT_EQ(shell.Title(), "books - QUORVEL [Other : en]");

  // A second call raises the one search window.
  frame.MdiArea()->setActiveSubWindow(books);
  shell.app->OpenSearchWindow();
  EXPECT_EQ(shell.Views().size(), 3u);
  EXPECT_TRUE(frame.ActiveView()->IsSearchView());

  // Without an active view the flag waits.
  shell.app->OnFileCloseAll();
  Flags().titleRefresh = true;
  shell.app->OnIdle();
  EXPECT_TRUE(Flags().titleRefresh);
}

TEST(MainFrame, WindowArrangement) {
  Shell shell;
  shell.Start();
  CMainFrame& frame = shell.Frame();
  for (const char* p : {"C:\\a.mst", "C:\\b.mst", "C:\\c.mst"}) shell.app->RecordTemplate().OpenDocumentFile(p);
  auto windows = frame.MdiArea()->subWindowList();
  ASSERT_EQ(windows.size(), 3);
  QSize area = frame.MdiArea()->viewport()->size();

  shell.Run(ui::cmd::kWindowTileVert);
  for (int i = 0; i < 3; ++i) {
    QRect g = windows[i]->geometry();
    EXPECT_EQ(g.top(), 0);
    EXPECT_EQ(g.height(), area.height());
    // Integer division leaves a pixel over: an area 800 wide has left edges 0, 266 and 533, so the
    // windows are 266 or 267 wide.
    EXPECT_NEAR(g.width(), area.width() / 3, 1);
    EXPECT_NEAR(g.left(), area.width() * i / 3, 1);
  }
  shell.Run(ui::cmd::kWindowTileHorz);
  for (int i = 0; i < 3; ++i) {
    QRect g = windows[i]->geometry();
    EXPECT_EQ(g.left(), 0);
    EXPECT_EQ(g.width(), area.width());
    EXPECT_NEAR(g.top(), area.height() * i / 3, 1);
  }
  shell.Run(ui::cmd::kWindowCascade);
  EXPECT_LT(windows[0]->geometry().top(), windows[1]->geometry().top());
  EXPECT_LT(windows[0]->geometry().left(), windows[1]->geometry().left());

  windows[0]->showMinimized();
  windows[2]->showMinimized();
  shell.Run(ui::cmd::kWindowArrange);
  EXPECT_EQ(windows[0]->geometry().bottom(), windows[2]->geometry().bottom());
  // QRect::bottom() is top + height - 1, so the last row inside the area is height - 1.
  EXPECT_EQ(windows[0]->geometry().bottom(), area.height() - 1) << "icons line up at the bottom";
  EXPECT_LT(windows[0]->geometry().right(), windows[2]->geometry().left());
}

TEST(MainFrame, WindowsOpenMaximisedAfterAMaximisedOneAndTheWindowMenuListsThem) {
  Shell shell;
  shell.inst.WriteMenu("en", "21", "Full menus[every command]",
                       {{"&File[]", "&Open...[10101]"}, {"&Window[]", "&Cascade[10801]", "Tile &vertically[10803]"}});
  shell.Start();
  CMainFrame& frame = shell.Frame();
  // Installs new factories on every call so that the view carries the given name, then returns the
  // window just opened, which is the current one.
  auto open = [&](const std::string& name) {
    shell.app->RecordTemplate().SetFactories(
        {[] { return std::make_unique<CDocument>(); },
         [name](CDocument* d) -> CView* { return new FittingView(d, name); }, nullptr});
    shell.app->RecordTemplate().OpenDocumentFile("C:\\" + name + ".mst");
    return frame.MdiArea()->currentSubWindow();
  };
  QMdiSubWindow* books = open("books");
  EXPECT_FALSE(books->isMaximized());
  QMdiSubWindow* maps = open("maps");
  EXPECT_FALSE(maps->isMaximized()) << "after a window of normal size";
  maps->showMaximized();
  // FittingView asks for 400 by 300 while it is being opened, and the window must still end up
  // maximised.
  QMdiSubWindow* music = open("music");
  EXPECT_TRUE(music->isMaximized()) << "after a maximised window";

  using Items = std::vector<std::pair<std::string, bool>>;
  EXPECT_EQ(shell.Items(0), (Items{{"&Open...", true}})) << "only the Window menu lists windows";
  // The separator shows as "-" and is not enabled. The windows follow it, numbered from 1 in the
  // order they were opened.
  EXPECT_EQ(shell.Items(1), (Items{{"&Cascade", true}, {"Tile &vertically", true}, {"-", false},
                                   {"&1 books", true}, {"&2 maps", true}, {"&3 music", true}}));
  QMenu* windowMenu = frame.menuBar()->actions().at(1)->menu();
  auto checked = [&] {
    std::vector<std::string> out;
    for (QAction* a : windowMenu->actions())
      if (a->isChecked()) out.push_back(ui::FromQt(a->text()));
    return out;
  };
  EXPECT_EQ(checked(), std::vector<std::string>{"&3 music"}) << "the active window is checked";

  // Choosing an item activates its window, restoring it when it is minimised.
  books->showMinimized();
  // Index 3 is "&1 books", after Cascade, Tile vertically and the separator.
  windowMenu->actions().at(3)->trigger();
  EXPECT_EQ(frame.MdiArea()->currentSubWindow(), books);
  EXPECT_FALSE(books->isMinimized());

  // The list follows the windows that are open when the menu opens.
  maps->close();
  // The numbers are given anew, so music moves from 3 to 2 and leaves no gap.
  EXPECT_EQ(shell.Items(1), (Items{{"&Cascade", true}, {"Tile &vertically", true}, {"-", false},
                                   {"&1 books", true}, {"&2 music", true}}));
  EXPECT_EQ(checked(), std::vector<std::string>{"&1 books"});
  shell.app->OnFileCloseAll();
  // With no window left the separator goes as well.
  EXPECT_EQ(shell.Items(1), (Items{{"&Cascade", true}, {"Tile &vertically", true}}));
}

TEST(MainFrame, SearchHistoryNewestFirst) {
  Shell shell;
  shell.Start();
  CMainFrame& frame = shell.Frame();
  for (int i = 1; i <= 3; ++i) {
    CSearchSet set;
    // Numbered from the count before the push, so the sets get 1, 2 and 3.
    set.setNumber = frame.GetSearchSetCount() + 1;
    set.queryTyped = "q" + std::to_string(i);
    frame.PushSearchSet(set);
  }
  ASSERT_EQ(frame.GetSearchSetCount(), 3);
  EXPECT_EQ(frame.GetNextSearchSet().queryTyped, "q3");
  // Each call steps one set further back, and RewindSearchSets returns to the newest.
  EXPECT_EQ(frame.GetNextSearchSet().queryTyped, "q2");
  frame.RewindSearchSets();
  CSearchSet first = frame.GetNextSearchSet();
  EXPECT_EQ(first.queryTyped, "q3");
  EXPECT_EQ(first.setNumber, 3);
}

TEST(MainFrame, HelpOpensTheManualOfTheHelpFolder) {
  Shell shell;
  shell.Start();
  // The manual does not exist yet, so the command shows a message naming its path. Once the file
  // is written, the same command opens it.
  shell.prompts.ExpectMessage("C:\\quorvel\\help\\manual.htm");
  EXPECT_TRUE(shell.Run(ui::cmd::kHelp));
  shell.inst.WriteC("quorvel/help/manual.htm", "<html></html>");
  shell.prompts.ExpectOpenDocument("C:\\quorvel\\help\\manual.htm");
  EXPECT_TRUE(shell.Run(ui::cmd::kHelp));
  EXPECT_TRUE(shell.prompts.AllConsumed());
}

TEST(MainFrame, Z3950MaintenanceHoldsTheRunningFlag) {
  Shell shell;
  shell.Start();
  bool ran = false;
  CQuorvelApp::SetMaintenanceDialog([&] {
    ran = true;
    EXPECT_TRUE(ZWorkerRunning) << "no worker starts beside the dialog";
    EXPECT_EQ(shell.Frame().GetStatusText(), "Maintenance");
  });

  shell.prompts.ExpectMessage("Maintain the Z39.50 databases?", platform::IDNO);
  shell.Run(ui::cmd::kZ3950Maintenance);
  EXPECT_FALSE(ZStopRequested);
  EXPECT_FALSE(ran);

  // Set by hand to look like a running worker. Even after a Yes the dialog is refused, and the
  // worker is only asked to stop.
  ZWorkerRunning = true;
  shell.prompts.ExpectMessage("Maintain", platform::IDYES).ExpectMessage("The Z39.50 worker is running");
  shell.Run(ui::cmd::kZ3950Maintenance);
  EXPECT_TRUE(ZStopRequested) << "the worker is asked to stop";
  EXPECT_FALSE(ran);
  EXPECT_EQ(shell.prompts.MessageTypes().back(), platform::MB_ICONSTOP);

  ZWorkerRunning = false;
  shell.prompts.ExpectMessage("Maintain", platform::IDYES);
  shell.Run(ui::cmd::kZ3950Maintenance);
  EXPECT_TRUE(ran);
  // The command raises the flag for the time of the dialog and lowers it afterwards; left up, it
  // would keep the timer from starting a worker.
  EXPECT_FALSE(ZWorkerRunning);
  CQuorvelApp::SetMaintenanceDialog(nullptr);
}
