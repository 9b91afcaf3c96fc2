// The print-format manager's dialog on a real pft21.mst: the sorted list with its current row,
// the keys, the filter, new and copy with the name loop, edit, delete, help, and what OK and
// Cancel do with the database and its backups.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "db/database.h"
#include "defs/pft_list_dlg.h"
#include "engine/status.h"
#include "pft_fixture.h"
#include "ui/msflexgrid.h"

using pft_fixture::AnswerEdit;
using pft_fixture::PftFolder;

namespace {

// The manager on the fixture's database, opened as a run of the dialog opens it.
struct Manager {
  explicit Manager(bool open = true) {
    dlg.SetDatabasePath(pft_fixture::kPath);
    dlg.SetHelpPath("C:\\help\\pft21.htm");
    dlg.SetDatabaseName("BIBLIO");
    if (open) Open();
  }
  void Open() {
    dlg.InitDialog();
    dlg.show();
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (int r = 1; r < dlg.Grid()->Rows(); ++r) out.push_back(dlg.Grid()->TextMatrix(r, 0));
    return out;
  }
  std::string Current() const { return dlg.CurrentRow() ? dlg.Grid()->TextMatrix(dlg.CurrentRow(), 0) : ""; }
  void Click(int button) { dlg.Control<QPushButton>(button)->click(); }
  void Key(int id, Qt::Key key) { QTest::keyClick(dlg.Control(id), key); }

  CPftListDlg dlg;
};

std::uint32_t Back(CMSFlexGrid& g, int row) {
  const int oldRow = g.Row();
  g.SetRow(row);
  g.SetCol(0);
  const std::uint32_t c = g.CellBackColor();
  g.SetRow(oldRow);
  return c;
}

const std::vector<std::string> kSorted{"Alpha", "alpha", "mid", "zeta"};

}  // namespace

// Names are sorted whatever their MFN order, names differing in case are both listed, row 1 is
// current; the backups are taken.
TEST(PftListDlg, OpeningListsTheFormatsSortedWithRowOneCurrent) {
  PftFolder pft;
  testkit::ScriptedPrompts prompts;
  Manager m;
  EXPECT_EQ(m.dlg.windowTitle().toStdString(), "Print formats - BIBLIO");
  CMSFlexGrid& g = *m.dlg.Grid();
  EXPECT_EQ(g.TextMatrix(0, 0), "Format name");
  g.SetRow(0);
  EXPECT_EQ(g.CellAlignment(), CMSFlexGrid::kAlignCenterCenter);
  EXPECT_TRUE(g.CellFontBold());
  EXPECT_EQ(g.ColWidth(0), 4500);
  EXPECT_EQ(g.BackColor(), 0xFFFFFFu);
  EXPECT_EQ(m.Names(), kSorted);
  EXPECT_EQ(m.dlg.CurrentRow(), 1);
  EXPECT_EQ(Back(g, 1), CPftListDlg::kCurrentColor);
  for (int r = 2; r < g.Rows(); ++r) EXPECT_EQ(Back(g, r), CPftListDlg::kWhite) << r;
  EXPECT_EQ(pft.Bytes(".ms~"), pft.Bytes(".mst"));
  EXPECT_EQ(pft.Bytes(".xr~"), pft.Bytes(".xrf"));
}

// Tab and Down go to the next row and from the last to the first, Up the other way, from any
// control; a click makes a row current; Enter in the filter edits the current format.
TEST(PftListDlg, KeysAndClicksMoveTheCurrentRow) {
  PftFolder pft;
  testkit::ScriptedPrompts prompts;
  Manager m;
  CMSFlexGrid& g = *m.dlg.Grid();
  m.Key(CPftListDlg::kGrid, Qt::Key_Down);
  EXPECT_EQ(m.Current(), "alpha");
  EXPECT_EQ(Back(g, 1), CPftListDlg::kWhite);
  EXPECT_EQ(Back(g, 2), CPftListDlg::kCurrentColor);
  m.Key(CPftListDlg::kFilter, Qt::Key_Tab);
  m.Key(CPftListDlg::kNew, Qt::Key_Down);
  EXPECT_EQ(m.Current(), "zeta");
  m.Key(CPftListDlg::kGrid, Qt::Key_Tab);
  EXPECT_EQ(m.Current(), "Alpha");
  m.Key(CPftListDlg::kGrid, Qt::Key_Up);
  EXPECT_EQ(m.Current(), "zeta");
  m.Key(CPftListDlg::kGrid, Qt::Key_Up);
  EXPECT_EQ(m.Current(), "mid");

  QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.CellRect(2, 0).center());
  EXPECT_EQ(m.Current(), "alpha");
  EXPECT_EQ(Back(g, 3), CPftListDlg::kWhite);

  std::string shown, script;
  prompts.ExpectDialog("CPftEditDlg", AnswerEdit(std::nullopt, std::nullopt, platform::IDCANCEL, &shown, &script));
  m.Key(CPftListDlg::kFilter, Qt::Key_Return);
  EXPECT_TRUE(prompts.AllConsumed());
  EXPECT_EQ(shown, "(read-only) alpha");
  EXPECT_EQ(script, "'lower'");
  EXPECT_EQ(m.Current(), "alpha");
}

// The filter scrolls the first name that begins with it (ignoring case) to the top; a text no
// name begins with leaves the grid; the current row stays.
TEST(PftListDlg, TheFilterScrollsToTheFirstMatchingName) {
  PftFolder pft;
  testkit::ScriptedPrompts prompts;
  Manager m;
  auto* filter = m.dlg.Control<QLineEdit>(CPftListDlg::kFilter);
  struct Case {
    const char* text;
    int top;
  };
  for (const Case& c : {Case{"MI", 3}, Case{"mx", 3}, Case{"Z", 4}, Case{"", 1}, Case{"a", 1}}) {
    filter->setText(c.text);
    EXPECT_EQ(m.dlg.Grid()->TopRow(), c.top) << c.text;
    EXPECT_EQ(m.dlg.CurrentRow(), 1) << c.text;
  }
}

// New asks for a name until it is not listed (exactly, case counting), keeping the script typed;
// the new format is written under the next MFN and the list sorted again with row 1 current.
TEST(PftListDlg, NewWithTheDuplicateNameLoop) {
  PftFolder pft;
  testkit::ScriptedPrompts prompts;
  Manager m;
  m.Key(CPftListDlg::kGrid, Qt::Key_Down);
  std::string shownName = "?", shownScript = "?";
  prompts.ExpectDialog("CPftEditDlg", AnswerEdit("mid", "'new'\n'line'"))
      .ExpectMessage("Name exists", platform::IDYES)
      .ExpectDialog("CPftEditDlg", AnswerEdit("MID", std::nullopt, platform::IDOK, &shownName, &shownScript));
  m.Click(CPftListDlg::kNew);
  EXPECT_TRUE(prompts.AllConsumed());
  EXPECT_EQ(shownName, "");
  EXPECT_EQ(shownScript, "'new'\r\n'line'");
  EXPECT_EQ(m.Names(), (std::vector<std::string>{"Alpha", "alpha", "mid", "MID", "zeta"}));
  EXPECT_EQ(m.dlg.CurrentRow(), 1);
  EXPECT_EQ(fixture::FieldOnDisk(pft_fixture::kPath, 7, 300), "MID");
  EXPECT_EQ(fixture::FieldOnDisk(pft_fixture::kPath, 7, 301), "'new'\r\n'line'");

  // No to another name, and Cancel in the edit dialog, add nothing.
  prompts.ExpectDialog("CPftEditDlg", AnswerEdit("zeta", "'x'")).ExpectMessage("Name exists", platform::IDNO);
  m.Click(CPftListDlg::kNew);
  prompts.ExpectDialog("CPftEditDlg", AnswerEdit("other", "'x'", platform::IDCANCEL));
  m.Click(CPftListDlg::kNew);
  EXPECT_TRUE(prompts.AllConsumed());
  EXPECT_EQ(m.Names().size(), 5u);
  EXPECT_EQ(pft_fixture::LastMfn(), 7);
}

// An empty name is refused and asked again.
TEST(PftListDlg, AnEmptyNameIsRefused) {
  PftFolder pft;
  testkit::ScriptedPrompts prompts;
  Manager m;
  prompts.ExpectDialog("CPftEditDlg", AnswerEdit("", "'script'"))
      .ExpectMessage("Name needed.")
      .ExpectDialog("CPftEditDlg", AnswerEdit("named", std::nullopt));
  m.Click(CPftListDlg::kNew);
  EXPECT_TRUE(prompts.AllConsumed());
  EXPECT_EQ(fixture::FieldOnDisk(pft_fixture::kPath, 7, 300), "named");
  EXPECT_EQ(fixture::FieldOnDisk(pft_fixture::kPath, 7, 301), "'script'");
}

// Copy offers the current format's script under a name of its own.
TEST(PftListDlg, CopyTakesTheCurrentScript) {
  PftFolder pft;
  testkit::ScriptedPrompts prompts;
  Manager m;
  std::string shownName = "?", shownScript;
  prompts.ExpectDialog("CPftEditDlg", AnswerEdit("Alpha copy", std::nullopt, platform::IDOK, &shownName, &shownScript));
  m.Click(CPftListDlg::kCopy);
  EXPECT_TRUE(prompts.AllConsumed());
  EXPECT_EQ(shownName, "");
  EXPECT_EQ(shownScript, "'a'/\r\n'second line'");
  EXPECT_EQ(fixture::FieldOnDisk(pft_fixture::kPath, 7, 300), "Alpha copy");
  EXPECT_EQ(fixture::FieldOnDisk(pft_fixture::kPath, 7, 301), "'a'/\r\n'second line'");
  EXPECT_EQ(m.Names(), (std::vector<std::string>{"Alpha", "alpha", "Alpha copy", "mid", "zeta"}));
}

// Edit changes the script of the record in place; OK with nothing typed keeps its bytes.
TEST(PftListDlg, EditRewritesTheScriptOnly) {
  PftFolder pft;
  testkit::ScriptedPrompts prompts;
  Manager m;
  m.Key(CPftListDlg::kGrid, Qt::Key_Up);  // zeta
  prompts.ExpectDialog("CPftEditDlg", AnswerEdit(std::nullopt, "'z'\n'again'"));
  m.Click(CPftListDlg::kEdit);
  EXPECT_EQ(fixture::FieldOnDisk(pft_fixture::kPath, 1, 301), "'z'\r\n'again'");
  EXPECT_EQ(fixture::FieldOnDisk(pft_fixture::kPath, 1, 300), "zeta");
  EXPECT_EQ(m.dlg.CurrentRow(), 1);
  prompts.ExpectDialog("CPftEditDlg", AnswerEdit(std::nullopt, std::nullopt));
  m.Click(CPftListDlg::kEdit);  // Alpha, untouched
  EXPECT_TRUE(prompts.AllConsumed());
  EXPECT_EQ(fixture::FieldOnDisk(pft_fixture::kPath, 2, 301), "'a'/\r\n'second line'");
  EXPECT_EQ(pft_fixture::LastMfn(), 6);
}

// A format deleted by another holder since the opening is reported at the edit, which writes
// nothing; a write the engine refuses is reported with its status.
TEST(PftListDlg, EditsThatCannotBeWrittenAreReported) {
  PftFolder pft;
  testkit::ScriptedPrompts prompts;
  Manager m;
  CTyxoDatabase other;
  other.Open(pft_fixture::kPath);
  ASSERT_EQ(other.Read(2, true), 0);  // Alpha
  other.MarkDeleted();
  ASSERT_EQ(other.Write(true), 0);
  prompts.ExpectDialog("CPftEditDlg", AnswerEdit(std::nullopt, "'a2'")).ExpectMessage("Format gone.");
  m.Click(CPftListDlg::kEdit);

  ASSERT_EQ(other.Read(6, true), 0);  // alpha, locked elsewhere
  m.Key(CPftListDlg::kGrid, Qt::Key_Down);
  prompts.ExpectDialog("CPftEditDlg", AnswerEdit(std::nullopt, "'l2'")).ExpectMessage("Write refused: -602");
  m.Click(CPftListDlg::kEdit);
  EXPECT_TRUE(prompts.AllConsumed());
  other.Close();
  EXPECT_EQ(fixture::FieldOnDisk(pft_fixture::kPath, 6, 301), "'lower'");
}

// Delete asks first; Yes deletes the record logically and unlists it, and row 1 is current again.
// A format added in the run can be edited and deleted in the same run.
TEST(PftListDlg, DeleteAndFormatsAddedInTheSameRun) {
  PftFolder pft;
  testkit::ScriptedPrompts prompts;
  Manager m;
  m.Key(CPftListDlg::kGrid, Qt::Key_Down);
  prompts.ExpectMessage("Delete this print format?", platform::IDNO);
  m.Click(CPftListDlg::kDelete);
  EXPECT_EQ(m.Names(), kSorted);
  prompts.ExpectMessage("Delete this print format?", platform::IDYES);
  m.Click(CPftListDlg::kDelete);
  EXPECT_EQ(m.Names(), (std::vector<std::string>{"Alpha", "mid", "zeta"}));
  EXPECT_EQ(m.dlg.CurrentRow(), 1);
  CTyxoDatabase other;
  other.Open(pft_fixture::kPath);
  EXPECT_EQ(other.Read(6, false), tyxo::kDeleted);

  prompts.ExpectDialog("CPftEditDlg", AnswerEdit("AAA", "'1'"));
  m.Click(CPftListDlg::kNew);
  prompts.ExpectDialog("CPftEditDlg", AnswerEdit(std::nullopt, "'2'"));
  m.Click(CPftListDlg::kEdit);
  EXPECT_EQ(fixture::FieldOnDisk(pft_fixture::kPath, 7, 301), "'2'");
  prompts.ExpectMessage("Delete this print format?", platform::IDYES);
  m.Click(CPftListDlg::kDelete);
  EXPECT_TRUE(prompts.AllConsumed());
  EXPECT_EQ(other.Read(7, false), tyxo::kDeleted);
  EXPECT_EQ(m.Names(), (std::vector<std::string>{"Alpha", "mid", "zeta"}));
  other.Close();
}

TEST(PftListDlg, OkKeepsTheChangesAndDeletesTheBackups) {
  PftFolder pft;
  testkit::ScriptedPrompts prompts;
  Manager m;
  prompts.ExpectDialog("CPftEditDlg", AnswerEdit("kept", "'k'"));
  m.Click(CPftListDlg::kNew);
  m.Click(platform::IDOK);
  EXPECT_EQ(m.dlg.result(), platform::IDOK);
  EXPECT_FALSE(pft.AnyBackup());
  EXPECT_EQ(fixture::FieldOnDisk(pft_fixture::kPath, 7, 300), "kept");
}

// Cancel after new, copy, edit and delete gives back the files of the opening byte for byte.
TEST(PftListDlg, CancelGivesBackTheDatabaseOfTheOpening) {
  PftFolder pft;
  const std::string mst = pft.Bytes(".mst"), xrf = pft.Bytes(".xrf");
  testkit::ScriptedPrompts prompts;
  Manager m;
  prompts.ExpectDialog("CPftEditDlg", AnswerEdit("added", "'a'"))
      .ExpectDialog("CPftEditDlg", AnswerEdit("copied", std::nullopt))
      .ExpectDialog("CPftEditDlg", AnswerEdit(std::nullopt, "'edited'"))
      .ExpectMessage("Delete", platform::IDYES);
  m.Click(CPftListDlg::kNew);
  m.Click(CPftListDlg::kCopy);
  m.Click(CPftListDlg::kEdit);
  m.Click(CPftListDlg::kDelete);
  EXPECT_TRUE(prompts.AllConsumed());
  ASSERT_NE(pft.Bytes(".mst"), mst);
  m.Click(platform::IDCANCEL);
  EXPECT_EQ(m.dlg.result(), platform::IDCANCEL);
  EXPECT_EQ(pft.Bytes(".mst"), mst);
  EXPECT_EQ(pft.Bytes(".xrf"), xrf);
  EXPECT_FALSE(pft.AnyBackup());
}

// Without a database file: an empty list, keys and buttons that need a format do nothing, a new
// format is refused and reported, and Cancel does not bring back copies an earlier run left.
TEST(PftListDlg, AMissingDatabase) {
  testkit::TempFolder tmp;
  pft_fixture::SetMessages();
  tmp.Write("c/pft/pft21.ms~", "stale");
  tmp.Write("c/pft/pft21.xr~", "stale");
  testkit::ScriptedPrompts prompts;
  Manager m;
  EXPECT_EQ(m.dlg.Grid()->Rows(), 1);
  EXPECT_EQ(m.dlg.CurrentRow(), 0);
  m.Key(CPftListDlg::kGrid, Qt::Key_Down);
  m.Key(CPftListDlg::kFilter, Qt::Key_Return);
  m.Click(CPftListDlg::kEdit);
  m.Click(CPftListDlg::kCopy);
  prompts.ExpectDialog("CPftEditDlg", AnswerEdit("NEW", "'n'")).ExpectMessage("Write refused:");
  m.Click(CPftListDlg::kNew);
  EXPECT_EQ(m.dlg.Grid()->Rows(), 1);
  m.Click(platform::IDCANCEL);
  EXPECT_TRUE(prompts.AllConsumed());
  EXPECT_FALSE(std::filesystem::exists(tmp.Path() + "/c/pft/pft21.mst"));
  EXPECT_EQ(tmp.Read("c/pft/pft21.ms~"), "stale");
}

// A backup that cannot be made is reported at the opening; Cancel then changes nothing back.
TEST(PftListDlg, AFailedBackupIsReportedAndNotRestored) {
  PftFolder pft;
  std::filesystem::create_directory(pft.Host(".xr~"));
  testkit::ScriptedPrompts prompts;
  prompts.ExpectMessage("Backup failed.");
  Manager m;
  EXPECT_TRUE(prompts.AllConsumed());
  EXPECT_EQ(m.Names(), kSorted);
  prompts.ExpectDialog("CPftEditDlg", AnswerEdit("stays", "'s'"));
  m.Click(CPftListDlg::kNew);
  m.Click(platform::IDCANCEL);
  EXPECT_EQ(fixture::FieldOnDisk(pft_fixture::kPath, 7, 300), "stays");
}

// A restore that fails is reported when Cancel tries it, and the copy left is kept.
TEST(PftListDlg, AFailedRestoreIsReported) {
  PftFolder pft;
  testkit::ScriptedPrompts prompts;
  Manager m;
  std::filesystem::remove(pft.Host(".ms~"));
  prompts.ExpectMessage("Restore failed.");
  m.Click(platform::IDCANCEL);
  EXPECT_TRUE(prompts.AllConsumed());
  EXPECT_TRUE(std::filesystem::exists(pft.Host(".xr~")));
}

TEST(PftListDlg, HelpOpensThePage) {
  PftFolder pft;
  testkit::ScriptedPrompts prompts;
  Manager m;
  prompts.ExpectMessage("C:\\help\\pft21.htm");
  m.Click(CPftListDlg::kHelp);
  pft.tmp.Write("c/help/pft21.htm", "<html></html>");
  prompts.ExpectOpenDocument("C:\\help\\pft21.htm");
  m.Click(CPftListDlg::kHelp);
  EXPECT_TRUE(prompts.AllConsumed());
}
