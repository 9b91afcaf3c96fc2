/*
 * Runs the file-open and recent-database commands in a whole Shell and checks the open views, the
 * configuration and the saved quorvel.cip. Catalogues are written before Start, and dialog answers
 * are queued before the command that uses them. State builds up within a test, so later steps rely
 * on the databases and recent slots left by earlier ones.
 */
#include <gtest/gtest.h>

#include "app/config.h"
#include "shell_fixture.h"
#include "ui/command_ids.h"

namespace {

// Names come in the order of the views, so one comparison checks their number and order too.
std::vector<std::string> DatabaseNames(const Shell& shell) {
  std::vector<std::string> names;
  for (CView* view : shell.Views()) names.push_back(view->DatabaseName());
  return names;
}

}  // namespace

TEST(FileOpen, TakesBooksDotPARFromTheDataFolderAndRefusesBooksDotPar) {
  Shell shell;
  shell.inst.WriteCatalogue("Books", "Books.PAR");
  shell.inst.WriteCatalogue("Maps", "Maps.Par");
  shell.Start();

  // Chosen in another folder: read from DATA= under the same name.
  shell.prompts.ExpectFileDialog("C:\\elsewhere\\Books.PAR");
  shell.Run(ui::cmd::kFileOpen);
  EXPECT_EQ(DatabaseNames(shell), std::vector<std::string>{"Books"});
  // The slot holds the DATA= folder and a lower-case extension, not the path the user picked in
  // C:\elsewhere.
  EXPECT_EQ(Config().recent[0], "C:\\quorvel\\par\\Books.par");
  EXPECT_EQ(shell.Title(), "Books - QUORVEL [Full menus : en]");

  // The mixed-case "Par" is refused even though this very file exists in the data folder.
  shell.prompts.ExpectFileDialog("C:\\quorvel\\par\\Maps.Par");
  shell.Run(ui::cmd::kFileOpen);
  EXPECT_EQ(DatabaseNames(shell), std::vector<std::string>{"Books"}) << "the extension must be par or PAR";
  EXPECT_EQ(Config().DB, "Books");

  // Opening the same database again activates its window.
  shell.prompts.ExpectFileDialog("C:\\quorvel\\par\\Books.PAR");
  shell.Run(ui::cmd::kFileOpen);
  EXPECT_EQ(DatabaseNames(shell), std::vector<std::string>{"Books"});

  // A profile the DATA= folder does not hold: the profile dialog, cancelled.
  shell.prompts.ExpectFileDialog("C:\\elsewhere\\Rare.par").ExpectFileDialog(std::nullopt);
  // Two dialogs are used up: the first picks Rare.par, the second asks for a profile because that
  // one is absent. The cancelled open leaves the second recent slot empty.
  shell.Run(ui::cmd::kFileOpen);
  EXPECT_EQ(DatabaseNames(shell), std::vector<std::string>{"Books"});
  EXPECT_EQ(Config().recent[1], "");
}

TEST(FileOpen, TheSixthDatabaseDropsTheOldestRecentSlot) {
  Shell shell({"1001=C:\\quorvel\\par\\a.par", "1002=C:\\quorvel\\par\\b.par", "1003=C:\\quorvel\\par\\c.par",
               "1004=C:\\quorvel\\par\\d.par", "1005=C:\\quorvel\\par\\e.par"});
  shell.inst.WriteCatalogue("c", "c.par");
  shell.inst.WriteCatalogue("f", "f.par");
  shell.Start();

  shell.prompts.ExpectFileDialog("C:\\quorvel\\par\\c.par");
  shell.Run(ui::cmd::kFileOpen);
  // Reopening c does not move it to another slot.
  EXPECT_EQ(Config().recent[0], "C:\\quorvel\\par\\a.par") << "a listed path changes nothing";

  shell.prompts.ExpectFileDialog("C:\\quorvel\\par\\f.par");
  shell.Run(ui::cmd::kFileOpen);
  // The new path goes in at the end and the others move up: a, b, c, d, e becomes b, c, d, e, f.
  std::array<std::string, 5> expected = {"C:\\quorvel\\par\\b.par", "C:\\quorvel\\par\\c.par",
                                         "C:\\quorvel\\par\\d.par", "C:\\quorvel\\par\\e.par",
                                         "C:\\quorvel\\par\\f.par"};
  EXPECT_EQ(Config().recent, expected);
  std::string cip = shell.inst.ReadC("quorvel/quorvel.cip");
  EXPECT_NE(cip.find("1001=C:\\quorvel\\par\\b.par\r\n"), std::string::npos);
  EXPECT_NE(cip.find("1005=C:\\quorvel\\par\\f.par\r\n"), std::string::npos);
  EXPECT_EQ(cip.find("a.par"), std::string::npos);
  // The recent databases close this menu, so the fifth item from the end is slot 1.
  auto file = shell.Items(0);
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(file.back().first, "&5 C:\\quorvel\\par\\f.par");
  EXPECT_EQ(file[file.size() - 5].first, "&1 C:\\quorvel\\par\\b.par");
}

TEST(RecentDatabases, AGoneProfileChangesNothingAndBracketsInAPathOpen) {
  Shell shell({"1001=C:\\quorvel\\par\\gone.par", "1002=C:\\quorvel\\par\\db[2].par"});
  shell.inst.WriteCatalogue("db[2]", "db[2].par");
  shell.Start();
  // Read after Start, so later comparisons show what the commands alone change.
  std::string cip = shell.inst.ReadC("quorvel/quorvel.cip");

  shell.prompts.ExpectFileDialog(std::nullopt);  // the profile dialog, cancelled
  // The command counts as handled even though the user cancels and no view opens.
  EXPECT_TRUE(shell.Run(ui::cmd::kRecent1));
  EXPECT_TRUE(shell.Views().empty());
  EXPECT_EQ(Config().recent[0], "C:\\quorvel\\par\\gone.par");
  EXPECT_EQ(shell.inst.ReadC("quorvel/quorvel.cip"), cip);

  // The brackets must be taken as plain characters of the name, not as a pattern.
  EXPECT_TRUE(shell.Run(ui::cmd::kRecent2));
  EXPECT_EQ(DatabaseNames(shell), std::vector<std::string>{"db[2]"});
  EXPECT_EQ(shell.inst.ReadC("quorvel/quorvel.cip"), cip) << "a recent item leaves the list and the file alone";
  shell.Run(ui::cmd::kRecent3);  // no third item: nothing to open
  EXPECT_EQ(shell.Views().size(), 1u);
}
