/*
 * Starts the whole application on a small installation and checks what a user would meet: exit
 * code and message when the start fails, and window, menus, toolbar and record windows when it
 * succeeds. Files and expected prompts have to be in place before InitInstance, which reads the
 * settings and opens the databases. A start that ends early goes through the exit trap, whose
 * ExitCalled exception carries the code. The tests also look at state outside the Shell, reached
 * through Config() and Flags().
 */
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolBar>
#include <functional>

#include "app/app_state.h"
#include "app/config.h"
#include "app/prompt_dlg.h"
#include "db/message_table.h"
#include "platform/files.h"
#include "shell_fixture.h"
#include "ui/command_ids.h"

TEST(Startup, ExitPathsEndWithTheirCodesAndNoWindow) {
  struct Case {
    const char* what;
    // Runs after the Shell constructor has written a working installation, so a case only has to
    // spoil what it is about and queue the prompts that follow from it.
    std::function<void(ShellInstallation&, testkit::ScriptedPrompts&)> prepare;
    int code;
  } cases[] = {
      {"no quorvel.cip and the dialog cancelled",
       [](ShellInstallation& inst, testkit::ScriptedPrompts& p) {
         // With no settings file at all the start asks for one in a file dialog. std::nullopt
         // cancels it, which counts as the user's choice and gives code 0.
         std::filesystem::remove(inst.Temp().DriveC() + "/quorvel/quorvel.cip");
         p.ExpectFileDialog(std::nullopt);
       },
       0},
      {"a mandatory key missing",
       [](ShellInstallation& inst, testkit::ScriptedPrompts& p) {
         // MENU= also names a folder the installation lacks, yet the one message is about MSG=:
         // the missing key ends the start first.
         inst.Cip("DATA=\\quorvel\\par\\\r\nMENU=\\m\\\r\n");
         p.ExpectMessage("The settings file C:\\quorvel\\quorvel.cip cannot be used: the mandatory key MSG= is missing.");
       },
       -1},
      {"an empty quorvel.cip",
       [](ShellInstallation& inst, testkit::ScriptedPrompts& p) {
         // An empty file lacks the mandatory keys as well, but it gets its own wording instead of
         // the name of the first missing key.
         inst.Cip("");
         p.ExpectMessage("The settings file C:\\quorvel\\quorvel.cip cannot be used: it is empty.");
       },
       -1},
      {"a quorvel.cip that cannot be read",
       [](ShellInstallation& inst, testkit::ScriptedPrompts& p) {
         std::filesystem::remove(inst.Temp().DriveC() + "/quorvel/quorvel.cip");
         // A folder under the file's name exists but cannot be read as a file, whatever rights the
         // test runs with. Something being there also keeps this case apart from the first one,
         // where the file dialog appears.
         std::filesystem::create_directory(inst.Temp().DriveC() + "/quorvel/quorvel.cip");
         p.ExpectMessage("The settings file C:\\quorvel\\quorvel.cip cannot be used: it cannot be read.");
       },
       -1},
      {"a start-up profile without DATA=",
       [](ShellInstallation& inst, testkit::ScriptedPrompts& p) {
         // The ? asks in the plain edit, so the message may name me.par. After a masked ! prompt
         // the wording leaves the file name out.
         inst.WriteCip({"0=?Your profile"});
         inst.WriteC("quorvel/me.par", "MENU=\\quorvel\\menu\\\r\n");
         p.ExpectDialog("CPromptDlg", [](platform::ModalDialog& d) {
           auto& dlg = dynamic_cast<CPromptDlg&>(d);
           dlg.InitDialog();
           dlg.Control<QLineEdit>(CPromptDlg::kPlainEdit)->insert(QStringLiteral("me"));
           return platform::IDOK;
         });
         p.ExpectMessage("The settings file C:\\quorvel\\me.par cannot be used: the mandatory key DATA= is missing.");
       },
       -1},
      {"the start-up prompt cancelled",
       [](ShellInstallation& inst, testkit::ScriptedPrompts& p) {
         inst.WriteCip({"0=?Your profile"});
         p.ExpectDialog("CPromptDlg", [](platform::ModalDialog&) { return platform::IDCANCEL; });
       },
       0},
      {"the message database missing",
       [](ShellInstallation& inst, testkit::ScriptedPrompts& p) {
         std::filesystem::remove(inst.Temp().DriveC() + "/quorvel/msg/msen21.mst");
         p.ExpectMessage("The file C:\\quorvel\\msg\\msen21.mst of quorvel.cip does not exist");
       },
       -1},
      {"the menu database missing",
       [](ShellInstallation& inst, testkit::ScriptedPrompts& p) {
         // The menu file name is built from LANG= and PERFIL=: en and 33 give mnen33.mst, while
         // the installation holds mnen21.mst.
         inst.WriteCip({"LANG=en", "PERFIL=33"});
         p.ExpectMessage("The file C:\\quorvel\\menu\\mnen33.mst of quorvel.cip does not exist");
       },
       -1},
      {"the menu database missing while DB= names a catalogue: one message, no window",
       [](ShellInstallation& inst, testkit::ScriptedPrompts& p) {
         inst.WriteCip({"LANG=en", "PERFIL=33", "DB=books"});
         // The catalogue is complete, so the missing menu database is the only thing wrong. A
         // start that opened DB= before checking the menus would leave a record window behind and
         // fail the checks below.
         inst.WriteCatalogue("books", "books.par");
         p.ExpectMessage("The file C:\\quorvel\\menu\\mnen33.mst of quorvel.cip does not exist");
       },
       -1},
      {"a damaged message database",
       [](ShellInstallation& inst, testkit::ScriptedPrompts& p) {
         // Without its .xrf the .mst cannot be used, although it exists. The expected text is just
         // the start of the message, since the engine's own explanation follows the colon.
         std::filesystem::remove(inst.Temp().DriveC() + "/quorvel/msg/msen21.xrf");
         p.ExpectMessage("The database C:\\quorvel\\msg\\msen21.mst is damaged: ");
       },
       -1},
      {"a damaged menu database",
       [](ShellInstallation& inst, testkit::ScriptedPrompts& p) {
         std::string mst = inst.ReadC("quorvel/menu/mnen21.mst");
         // Flips a single bit of the first byte and keeps the file's length, so that the header is
         // wrong but the file is still there to be opened.
         mst[0] = static_cast<char>(mst[0] ^ 0x40);
         inst.WriteC("quorvel/menu/mnen21.mst", mst);
         p.ExpectMessage("The database C:\\quorvel\\menu\\mnen21.mst is damaged: ");
       },
       -1},
  };
  for (const auto& c : cases) {
    Shell shell;
    c.prepare(shell.inst, shell.prompts);
    // Declared outside the try block so that the main frame can still be examined after the
    // exception has unwound InitInstance.
    auto app = std::make_unique<CQuorvelApp>();
    // Neither 0 nor -1, so a start that returns without exiting fails the comparison.
    int code = 1234;
    try {
      app->InitInstance();
    } catch (const testkit::ExitCalled& e) {
      code = e.code;
    }
    EXPECT_EQ(code, c.code) << c.what;
    EXPECT_TRUE(!app->MainFrame() || !app->MainFrame()->isVisible()) << c.what << ": no window stays on screen";
    EXPECT_TRUE(shell.prompts.AllConsumed()) << c.what;
    EXPECT_TRUE(!app->MainFrame() || app->MainFrame()->MdiArea()->subWindowList().empty()) << c.what << ": no window";
    // Code 0 stands for a start the user cancelled, which ends silently; -1 stands for a fault,
    // told in exactly one message.
    if (c.code == 0) {
      EXPECT_TRUE(shell.prompts.Shown().empty()) << c.what << ": no message";
    } else {
      EXPECT_EQ(shell.prompts.Shown().size(), 1u) << c.what << ": one message";
    }
  }
}

TEST(Startup, WithoutDbAnEmptyWindowWithTheMenusOfTheProfile) {
  Shell shell;
  shell.Start();
  CMainFrame& frame = shell.Frame();
  EXPECT_TRUE(frame.isVisible());
  EXPECT_TRUE(frame.isMaximized());
  EXPECT_TRUE(shell.Views().empty());
  EXPECT_EQ(shell.PopupCaptions(), (std::vector<std::string>{"&File", "&Options", "&Help"}));
  // The bracketed part of the profile record is cut off: "Full menus[every command]" gives "Full
  // menus".
  EXPECT_EQ(MenuProfileName(), "Full menus");
  EXPECT_EQ(ui::FromQt(frame.Pane(0)->text()), "Ready");
  EXPECT_EQ(frame.GetStatusText(), "Ready");
  EXPECT_FALSE(frame.TimerActive()) << "INTERVALZ=0";
  EXPECT_TRUE(platform::FileExists("c:\\temp\\temp.mst")) << "the clipboard database is created";

  // The status bar's panes were sized from the window's width at creation.
  EXPECT_EQ(frame.PaneWidth(1) - frame.PaneWidth(0), 270);
  // Both checks compare neighbouring panes, so they do not depend on how wide the window was.
  EXPECT_EQ(frame.PaneWidth(2) - frame.PaneWidth(1), 100);

  std::vector<int> ids;
  // Separators become 0, so one comparison covers the order of the buttons and their grouping.
  for (QAction* a : frame.ToolBar()->actions()) ids.push_back(a->isSeparator() ? 0 : ui::CommandRouter::ActionId(a));
  EXPECT_EQ(ids, (std::vector<int>{57601, 32783, 0, 32794, 32784, 138, 0, 32791, 32792, 0, 32782, 32786, 0, 32805,
                                   32804, 0, 32807, 0, 32800}));
  for (QAction* a : frame.ToolBar()->actions()) {
    if (a->isSeparator()) continue;
    EXPECT_FALSE(a->icon().pixmap(16, 16).isNull()) << ui::CommandRouter::ActionId(a) << " has its image";
  }

  // The toolbar's states follow the router once the event loop goes idle.
  auto button = [&](int id) {
    for (QAction* a : frame.ToolBar()->actions())
      if (ui::CommandRouter::ActionId(a) == id) return a;
    return static_cast<QAction*>(nullptr);
  };
  QEventLoop loop;
  // Start does not run an event loop itself. Running one for 50 ms gives the application the idle
  // time in which the button states are brought up to date.
  QTimer::singleShot(50, &loop, &QEventLoop::quit);
  loop.exec();
  EXPECT_TRUE(button(ui::cmd::kFileOpen)->isEnabled());
  EXPECT_TRUE(button(ui::cmd::kHelp)->isEnabled());
  EXPECT_FALSE(button(ui::cmd::kSaveRecord)->isEnabled()) << "no record view handles it";
  EXPECT_FALSE(button(ui::cmd::kPasteRecord)->isEnabled()) << "the record clipboard is empty";
  // Sets the flag by hand and calls OnIdle directly, which shows that Paste Record depends on this
  // flag without having to copy a record first.
  Flags().clipboardFilled = true;
  shell.app->OnIdle();
  EXPECT_TRUE(button(ui::cmd::kPasteRecord)->isEnabled());
  // The flags are reached through a free function and do not belong to the Shell, so the value is
  // put back for the tests that run later in the same process.
  Flags().clipboardFilled = false;

  // Items of the file popup: Close All needs an active view; the item with code 0 never runs.
  EXPECT_EQ(shell.Items(0), (std::vector<std::pair<std::string, bool>>{
                                {"&Open...", true}, {"Close &all", false}, {"-", false}, {"E&xit", true}}));
  auto options = shell.Items(1);
  // Has to stop the test on a wrong size, because options[2] is read next.
  ASSERT_EQ(options.size(), 3u);
  EXPECT_EQ(options[2], (std::pair<std::string, bool>{"Unassigned", false}));

  // The first File > Open shows the dialog.
  shell.prompts.ExpectFileDialog(std::nullopt);
  EXPECT_TRUE(shell.Run(ui::cmd::kFileOpen));
  ASSERT_EQ(shell.prompts.FileRequests().size(), 1u);
  EXPECT_EQ(shell.prompts.FileRequests()[0].filter, "PAR Files (*.par)|*.par|");
  EXPECT_EQ(shell.prompts.FileRequests()[0].initialFolder, "C:\\quorvel\\par\\");
}

TEST(Startup, OpensTheDbDatabaseAndTheCommandLineFile) {
  Shell shell({"DB=books"});
  // Must come before Start, which opens the DB= catalogue. It writes both the profile books.par
  // and the database that the profile's 2= folder leads to.
  shell.inst.WriteCatalogue("books", "books.par");
  // No file exists at this path. The argument still brings up a window, and that window shows
  // books, not whatever.
  shell.Start({"C:\\elsewhere\\whatever.mst"});
  auto views = shell.Views();
  ASSERT_EQ(views.size(), 2u) << "the command line's window and the DB= database";
  for (CView* view : views) {
    EXPECT_TRUE(view->IsRecordView());
    EXPECT_EQ(view->DatabaseName(), "books") << "a record window opens the current profile's database";
  }
  // subWindowList() returns the windows in creation order by default, so views[1] is the one
  // created last.
  EXPECT_EQ(views[1]->Document()->PathName(), "C:\\quorvel\\db\\books.mst");
  // The title joins the catalogue, the menu profile's name and the language.
  EXPECT_EQ(shell.Title(), "books - QUORVEL [Full menus : en]");
  EXPECT_EQ(Config().recent[0], "C:\\quorvel\\par\\books.par");
  // The first recent entry is kept under the key 1001= and is already in quorvel.cip while the
  // application is still running.
  EXPECT_NE(shell.inst.ReadC("quorvel/quorvel.cip").find("1001=C:\\quorvel\\par\\books.par\r\n"), std::string::npos);
  auto file = shell.Items(0);
  // Four items come from the menu database (Open, Close all, a separator, Exit); the recent list
  // adds its own separator and one numbered entry.
  ASSERT_EQ(file.size(), 6u);
  EXPECT_EQ(file[4].first, "-");
  EXPECT_EQ(file[5], (std::pair<std::string, bool>{"&1 C:\\quorvel\\par\\books.par", true}));
  EXPECT_TRUE(file[1].second) << "Close All with an active view";
}

TEST(Startup, ADbProfileWithoutItsCatalogueOpensNothing) {
  Shell shell({"DB=books"});
  shell.inst.WriteC("quorvel/par/books.par", "2=\\quorvel\\db\\\r\n");  // no books.mst there
  // Read after the set-up and before the start, so that the comparison at the end catches any
  // change the start makes to the file.
  const std::string cipBefore = shell.inst.ReadC("quorvel/quorvel.cip");
  shell.prompts.ExpectMessage("C:\\quorvel\\db\\books.mst\n");
  // Start asserts that InitInstance returns true: a DB= catalogue that is not there costs a
  // message but does not end the application.
  shell.Start();
  EXPECT_TRUE(shell.prompts.AllConsumed());
  EXPECT_EQ(shell.prompts.Shown().size(), 1u) << "no offer to build a field definition table";
  EXPECT_TRUE(shell.Views().empty()) << "no editor window";
  EXPECT_TRUE(shell.app->RecordTemplate().Documents().empty());
  EXPECT_EQ(Config().recent[0], "") << "no recent-list entry";
  EXPECT_EQ(shell.inst.ReadC("quorvel/quorvel.cip"), cipBefore) << "quorvel.cip is not written";
  EXPECT_TRUE(shell.Frame().isVisible());
}
