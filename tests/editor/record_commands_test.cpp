// Moving between records and the commands on the displayed record, on a catalogue built in a
// temporary folder: the ends of the catalogue, the MFN box, the save prompt's answers, an empty
// catalogue, a record locked by another holder, delete and undelete with the engine's deleted
// flag, reload, the absent-field rows, delete all fields, and a cataloguer's whole session.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "app/save_record_dlg.h"
#include "catalog_fixture.h"
#include "editor/grid_cell_edit.h"
#include "editor/marc_field_grid.h"
#include "editor/mfn_edit.h"
#include "editor/record_form.h"
#include "engine/status.h"
#include "platform/prompts.h"
#include "ui/command_ids.h"
#include "ui/command_router.h"

using fixture::Catalog;
using fixture::CellBack;
using fixture::ChooseTab;
using fixture::ChooseWorksheet;
using fixture::ClickCell;
using fixture::Occurrences;
using namespace grid_rows;

namespace {

constexpr const char* kBiblio = "C:\\cat\\biblio\\biblio";

// The record as another holder reads it from disk (the view's lock released first): the read's
// code and a field's text.
int ReadCode(CRecordSession& session, const std::string& db, int mfn) {
  session.Database().UnlockRecord();
  CTyxoDatabase other;
  other.Open(db);
  const int code = other.Read(mfn, false);
  other.Close();
  return code;
}

std::string FieldOf(CRecordSession& session, const std::string& db, int mfn, int tag) {
  session.Database().UnlockRecord();
  return fixture::FieldOnDisk(db, mfn, tag);
}

int ReadCode(CQuorvelView* view, const std::string& db, int mfn) { return ReadCode(view->Session(), db, mfn); }
std::string FieldOf(CQuorvelView* view, const std::string& db, int mfn, int tag) {
  return FieldOf(view->Session(), db, mfn, tag);
}

// The session's command for a navigation command id.
void RunOn(CRecordSession& s, int command) {
  switch (command) {
    case ui::cmd::kNextRecord: s.NextRecord(); break;
    case ui::cmd::kPrevRecord: s.PrevRecord(); break;
    case ui::cmd::kFirstRecord: s.FirstRecord(); break;
    case ui::cmd::kLastRecord: s.LastRecord(); break;
    default: FAIL() << "no navigation command " << command;
  }
}


bool HasTag(CMSFlexGrid& grid, const std::string& tag) {
  for (const std::string& line : fixture::GridLines(grid))
    if (line.rfind(tag + "|", 0) == 0) return true;
  return false;
}

// The view and the window that holds it, as the command chain offers them.
void RouteTo(CQuorvelView* view) {
  ui::CommandTarget* frame = nullptr;
  for (QWidget* w = view->parentWidget(); w && !frame; w = w->parentWidget())
    frame = dynamic_cast<CRecordFrame*>(w);
  ui::Router().SetChain([view, frame] {
    std::vector<ui::CommandTarget*> chain{view};
    if (frame) chain.push_back(frame);
    return chain;
  });
}


std::string LogLine(const char* action, int mfn) {
  return std::string("[CAT01];[BIBLIO];[") + action + "];[" + std::to_string(mfn) + "];20261218 093005\r\n";
}

}  // namespace

// From each place, each command lands on the expected record; at the ends next and previous
// only redisplay. Record 3 is deleted on disk and comes up read-only with Undelete offered.
TEST(RecordNavigation, CommandsAndTheEndsOfTheCatalogue) {
  Catalog cat;
  testkit::ScriptedPrompts prompts;
  CRecordSession& s = cat.OpenSession();
  struct Case {
    int from;
    int command;
    int expected;
  } cases[] = {
      {1, ui::cmd::kPrevRecord, 1},  {1, ui::cmd::kNextRecord, 2}, {2, ui::cmd::kNextRecord, 3},
      {4, ui::cmd::kNextRecord, 4},  {4, ui::cmd::kPrevRecord, 3}, {2, ui::cmd::kLastRecord, 4},
      {4, ui::cmd::kFirstRecord, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " command " + std::to_string(c.command));
    ASSERT_TRUE(s.GoToRecord(c.from));
    RunOn(s, c.command);
    EXPECT_EQ(s.CurrentMfn(), c.expected);
    EXPECT_EQ(s.MfnText(), std::to_string(c.expected));
    EXPECT_EQ(s.Deleted(), c.expected == 3);
    EXPECT_EQ(s.NotDeleted(), c.expected != 3);
    EXPECT_FALSE(s.Unreadable());
    EXPECT_FALSE(s.Modified());
    EXPECT_EQ(std::to_string(s.RecordCount()), "4");
  }
  EXPECT_TRUE(prompts.Shown().empty());
}

// Next or previous while a new record is edited drops it and returns to the record shown
// before, without stepping.
TEST(RecordNavigation, LeavingANewRecordReturnsToTheRecordBefore) {
  for (int command : {ui::cmd::kNextRecord, ui::cmd::kPrevRecord}) {
    Catalog cat;
    testkit::ScriptedPrompts prompts;
    CQuorvelView* view = cat.Open();
    ASSERT_TRUE(view->Session().GoToRecord(2));
    ASSERT_TRUE(view->Session().StartImportedRecord());
    ASSERT_EQ(view->Form().MfnBox()->WindowText(), "???");
    view->RunCommand(command);
    EXPECT_EQ(view->Session().CurrentMfn(), 2);
    EXPECT_FALSE(view->Session().NewRecord());
    EXPECT_EQ(view->Form().MfnBox()->WindowText(), "2");
    EXPECT_EQ(fixture::GridLines(view->Grid()).size() > 0, true);
    EXPECT_EQ(view->Session().Database().GetLastMfn(), 4);
  }
}

// Enter in the MFN box goes to the number it starts with; out-of-range numbers give their
// messages and keep the record, while the box shows the number asked for.
TEST(RecordNavigation, MfnBoxEnter) {
  Catalog cat;
  testkit::ScriptedPrompts prompts;
  Messages().SetText(101, "No such record");
  Messages().SetText(105, "The last record is");
  CQuorvelView* view = cat.Open();
  SetActiveRecordView(view);
  struct Case {
    const char* typed;
    const char* message;  // "" none
    int mfn;
    const char* box;
  } cases[] = {
      {"2", "", 2, "2"},
      {"0", "No such record", 2, "0"},
      {"abc", "No such record", 2, "0"},
      {"9", "The last record is 4", 2, "9"},
      {"4x", "", 4, "4"},
  };
  CMfnEdit* box = view->Form().MfnBox();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    if (*c.message) prompts.ExpectMessage(c.message);
    box->SetWindowText(c.typed);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(view->Session().CurrentMfn(), c.mfn);
    EXPECT_EQ(box->WindowText(), c.box);
    EXPECT_TRUE(prompts.AllConsumed());
  }
  QTest::keyClick(box, Qt::Key_Escape);
  EXPECT_EQ(box->WindowText(), "");
  EXPECT_TRUE(box->isHidden());

  // Hidden, the box comes back with the MFN of the next record shown, or by a click in its
  // place ("???" for a new record).
  view->OnPrevRecord();
  EXPECT_FALSE(box->isHidden());
  EXPECT_EQ(box->WindowText(), "3");
  QTest::keyClick(box, Qt::Key_Escape);
  ASSERT_TRUE(box->isHidden());
  ASSERT_TRUE(view->Session().StartImportedRecord());
  QTest::mouseClick(&view->Form(), Qt::LeftButton, {}, box->geometry().center());
  EXPECT_FALSE(box->isHidden());
  EXPECT_EQ(box->WindowText(), "???");
}

// The save prompt on Next: Cancel keeps the record and its edits, No moves and forgets them,
// Yes writes them and moves.
TEST(RecordNavigation, SavePromptAnswers) {
  struct Case {
    int button;
    int mfnAfter;
    bool modifiedAfter;
    const char* onDisk;
  } cases[] = {
      {CSaveRecordDlg::kCancel, 1, true, "QRV000001"},
      {CSaveRecordDlg::kNo, 2, false, "QRV000001"},
      {CSaveRecordDlg::kYes, 2, false, "CHANGED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Catalog cat;
    testkit::ScriptedPrompts prompts;
    CRecordSession& s = cat.OpenSession();
    s.Database().ReplaceOccurrence(1, 1, "CHANGED");
    s.MarkModified();
    prompts.ExpectDialog("CSaveRecordDlg", fixture::AnswerSavePrompt(c.button));
    s.NextRecord();
    EXPECT_TRUE(prompts.AllConsumed());
    EXPECT_EQ(s.CurrentMfn(), c.mfnAfter);
    EXPECT_EQ(s.Modified(), c.modifiedAfter);
    EXPECT_EQ(FieldOf(s, kBiblio, 1, 1), c.onDisk);
    if (c.button == CSaveRecordDlg::kCancel) {
      std::vector<char> buffer(64, '\0');
      s.Database().GetField(1, 0, 1, buffer.data(), 63);
      EXPECT_STREQ(buffer.data(), "CHANGED");
    }
  }
}

// An empty catalogue: every move stays on MFN 1, shows no message and nothing turns deleted.
TEST(RecordNavigation, EmptyCatalogue) {
  Catalog cat("");
  testkit::ScriptedPrompts prompts;
  CRecordSession& s = cat.OpenSession();
  for (int command : {ui::cmd::kNextRecord, ui::cmd::kPrevRecord, ui::cmd::kFirstRecord, ui::cmd::kLastRecord}) {
    SCOPED_TRACE(command);
    RunOn(s, command);
    EXPECT_EQ(s.CurrentMfn(), 1);
    EXPECT_FALSE(s.Deleted());
    EXPECT_FALSE(s.Unreadable());
  }
  EXPECT_TRUE(prompts.Shown().empty());
  EXPECT_EQ(s.Database().GetLastMfn(), 0);
}

// A record locked by another holder is shown read-only, and neither Delete nor Undelete is
// offered or acts on it; a record deleted on disk offers Undelete only.
TEST(RecordNavigation, LockedElsewhereOffersNoUndelete) {
  Catalog cat;
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.Open();
  RouteTo(view);
  CTyxoDatabase holder;
  holder.Open(kBiblio);
  ASSERT_EQ(holder.Read(2, true), 0);

  Messages().SetText(106, "This record is deleted");
  ASSERT_TRUE(view->Session().GoToRecord(2));
  EXPECT_TRUE(view->Session().Deleted());
  EXPECT_TRUE(view->Session().Unreadable());
  EXPECT_NE(view->Form().HelpLine()->TextMatrix(0, 0).find("locked by another"), std::string::npos);
  for (int id : {ui::cmd::kUndeleteRecord, ui::cmd::kDeleteRecord, ui::cmd::kSaveRecord, ui::cmd::kDeleteAllFields}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(ui::Router().IsEnabled(id));
  }
  view->OnUndeleteRecord();
  view->OnDeleteRecord();
  EXPECT_FALSE(view->Session().Modified());
  EXPECT_TRUE(view->Session().PendingChangeLog().Empty());
  EXPECT_EQ(holder.Read(2, true), 0);

  ASSERT_TRUE(view->Session().GoToRecord(3));
  EXPECT_EQ(view->Form().HelpLine()->TextMatrix(0, 0), "This record is deleted");
  EXPECT_TRUE(ui::Router().IsEnabled(ui::cmd::kUndeleteRecord));
  EXPECT_FALSE(ui::Router().IsEnabled(ui::cmd::kDeleteRecord));
  EXPECT_TRUE(ui::Router().IsEnabled(ui::cmd::kSaveRecord));
  ASSERT_TRUE(view->Session().GoToRecord(1));
  EXPECT_FALSE(ui::Router().IsEnabled(ui::cmd::kUndeleteRecord));
  EXPECT_TRUE(ui::Router().IsEnabled(ui::cmd::kDeleteRecord));
  holder.UnlockRecord();
  holder.Close();
  ui::Router().SetChain(nullptr);
}

// Delete only marks the working record: the save writes the deletion and its log line. Reload
// after a delete shows the record undeleted from disk and keeps the "Deleted" entry queued.
TEST(RecordCommands, DeleteIsWrittenBySaveAndForgottenByReload) {
  Catalog cat;
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.Open();
  view->RunCommand(ui::cmd::kDeleteRecord);
  EXPECT_TRUE(view->Session().Deleted());
  EXPECT_FALSE(view->Session().NotDeleted());
  EXPECT_TRUE(view->Session().Modified());
  EXPECT_EQ(view->Form().MfnBox()->BackColor(), kMfnModified);
  EXPECT_EQ(view->Form().HelpLine()->TextMatrix(0, 0), "This record is deleted.");
  EXPECT_EQ(CellBack(view->Grid(), 1, kColContent), kDeletedGrey);
  EXPECT_EQ(ReadCode(view, kBiblio, 1), 0);

  view->RunCommand(ui::cmd::kReloadRecord);
  EXPECT_FALSE(view->Session().Deleted());
  EXPECT_TRUE(view->Session().NotDeleted());
  EXPECT_FALSE(view->Session().Modified());
  EXPECT_FALSE(view->Session().PendingChangeLog().Empty());
  EXPECT_EQ(view->Form().MfnBox()->BackColor(), kMfnNormal);

  view->RunCommand(ui::cmd::kDeleteRecord);
  view->RunCommand(ui::cmd::kSaveRecord);
  EXPECT_EQ(ReadCode(view, kBiblio, 1), tyxo::kDeleted);
  EXPECT_TRUE(view->Session().Deleted());
  const std::string log = cat.LogText();
  EXPECT_NE(log.find(LogLine("Deleted", 1)), std::string::npos) << log;
  EXPECT_TRUE(prompts.Shown().empty());
}

// Undelete writes the record at once, keeps it modified and leaves the grid editable.
TEST(RecordCommands, UndeleteWritesAtOnce) {
  Catalog cat;
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.Open();
  ASSERT_TRUE(view->Session().GoToRecord(3));
  ASSERT_TRUE(view->Session().Deleted());
  view->RunCommand(ui::cmd::kUndeleteRecord);
  EXPECT_EQ(ReadCode(view, kBiblio, 3), 0);
  EXPECT_EQ(FieldOf(view, kBiblio, 3, 245), "10^aWithdrawn");
  EXPECT_TRUE(view->Session().Modified());
  EXPECT_FALSE(view->Session().Deleted());
  EXPECT_TRUE(view->Session().NotDeleted());
  EXPECT_EQ(view->Form().HelpLine()->TextMatrix(0, 0), "");
  EXPECT_EQ(view->Session().Roles().current, 1);
  EXPECT_EQ(CellBack(view->Grid(), 1, kColContent), kHighlight);
  EXPECT_EQ(CellBack(view->Grid(), 1, kColTag), kWhite);
  // Leaving asks, and Yes writes the queued entry.
  prompts.ExpectDialog("CSaveRecordDlg", fixture::AnswerSavePrompt(CSaveRecordDlg::kYes));
  view->RunCommand(ui::cmd::kNextRecord);
  EXPECT_NE(cat.LogText().find(LogLine("Undeleted", 3)), std::string::npos) << cat.LogText();
  EXPECT_EQ(view->Session().CurrentMfn(), 4);
}

// Reload forgets edits without asking; a new record is started again.
TEST(RecordCommands, ReloadDiscardsEdits) {
  Catalog cat;
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.Open();
  view->Session().Database().ReplaceOccurrence(245, 1, "10^aEdited");
  view->Session().Database().AddField(500, "##^aA note");
  view->Session().MarkModified();
  view->RunCommand(ui::cmd::kReloadRecord);
  EXPECT_FALSE(view->Session().Modified());
  EXPECT_EQ(view->Session().Database().GetOccurrenceCount(500), 0);
  EXPECT_EQ(FieldOf(view, kBiblio, 1, 245), "10^aMoby Dick :^bor the whale /^cHerman Melville.");
  EXPECT_EQ(view->Session().Roles().current, 1);

  ASSERT_TRUE(view->Session().StartImportedRecord());
  view->Session().Database().AddField(245, "00^aDraft");
  view->Session().MarkModified();
  view->RunCommand(ui::cmd::kReloadRecord);
  EXPECT_TRUE(view->Session().NewRecord());
  EXPECT_EQ(view->Session().Database().GetOccurrenceCount(245), 0);
  EXPECT_EQ(view->Session().Database().GetLastMfn(), 4);
  EXPECT_TRUE(prompts.Shown().empty());
}

// The absent-field rows come and go; the record itself is not changed.
TEST(RecordCommands, AbsentFieldToggle) {
  Catalog cat;
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.Open();
  ASSERT_TRUE(view->Session().ShowEmptyRows());
  ASSERT_TRUE(HasTag(view->Grid(), "005"));  // on the worksheet's first tab, absent from record 1
  const int length = view->Session().Database().GetRecordLength();
  view->RunCommand(ui::cmd::kToggleAbsentFields);
  EXPECT_FALSE(view->Session().ShowEmptyRows());
  EXPECT_FALSE(HasTag(view->Grid(), "005"));
  EXPECT_TRUE(HasTag(view->Grid(), "020"));
  EXPECT_EQ(view->Session().Roles().current, 1);
  EXPECT_EQ(view->Session().Database().GetRecordLength(), length);
  view->RunCommand(ui::cmd::kToggleAbsentFields);
  EXPECT_TRUE(HasTag(view->Grid(), "005"));
  EXPECT_FALSE(view->Session().Modified());
}

// Delete all fields empties the working record and marks it modified; on a deleted record it
// does nothing.
TEST(RecordCommands, DeleteAllFields) {
  Catalog cat;
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.Open();
  view->Session().ToggleEmptyRows();  // absent fields hidden
  view->RunCommand(ui::cmd::kDeleteAllFields);
  EXPECT_EQ(view->Session().Database().GetOccurrenceCount(245), 0);
  EXPECT_EQ(view->Session().Database().GetOccurrenceCount(650), 0);
  EXPECT_TRUE(view->Session().Modified());
  EXPECT_TRUE(fixture::GridLines(view->Grid()).empty());
  EXPECT_EQ(FieldOf(view, kBiblio, 1, 245), "10^aMoby Dick :^bor the whale /^cHerman Melville.");

  prompts.ExpectDialog("CSaveRecordDlg", fixture::AnswerSavePrompt(CSaveRecordDlg::kNo));
  ASSERT_TRUE(view->Session().GoToRecord(3));
  view->RunCommand(ui::cmd::kDeleteAllFields);
  EXPECT_EQ(view->Session().Database().GetOccurrenceCount(245), 1);
  EXPECT_FALSE(view->Session().Modified());
}

// The character map is a desktop program started without a shell; without one the
// cataloguer is told.
TEST(RecordCommands, CharacterMap) {
  Catalog cat;
  CQuorvelView* view = cat.Open();
  const char* oldPath = std::getenv("PATH");
  const std::string saved = oldPath ? oldPath : "";
  const std::string bin = cat.tmp.Path() + "/bin";
  std::filesystem::create_directories(bin);
  setenv("PATH", bin.c_str(), 1);
  {
    testkit::ScriptedPrompts prompts;
    prompts.ExpectMessage("No character map program");
    view->RunCommand(ui::cmd::kCharacterMap);
    EXPECT_TRUE(prompts.AllConsumed());
  }
  {
    std::ofstream(bin + "/kcharselect") << "#!/bin/sh\n";
    std::filesystem::permissions(bin + "/kcharselect", std::filesystem::perms::owner_all);
    testkit::ScriptedPrompts prompts;
    prompts.ExpectStartProgram(bin + "/kcharselect");
    view->RunCommand(ui::cmd::kCharacterMap);
    EXPECT_TRUE(prompts.AllConsumed());
    EXPECT_TRUE(prompts.Shown().empty());
  }
  setenv("PATH", saved.c_str(), 1);
}

// A cataloguer's session on the demo catalogue: move, edit in the grid, save, delete (saved
// by the prompt's Yes), undelete, close with the prompt's Yes. Every change is on disk and the
// change log tells each step.
TEST(RecordCommands, CataloguerSession) {
  Catalog cat{fixture::DemoSources{}};
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.OpenActive();
  ASSERT_NE(view, nullptr);
  const std::string demo = "C:\\cat\\demo\\demo";
  const int last = view->Session().RecordCount();
  ASSERT_GE(last, 3);

  view->RunCommand(ui::cmd::kNextRecord);
  ASSERT_EQ(view->Session().CurrentMfn(), 2);
  CMarcFieldGrid& g = view->Grid();
  ASSERT_EQ(g.TextMatrix(1, kColTag), "001");
  QWidget* edit = fixture::EditByEnter(g, 1);
  ASSERT_NE(edit, nullptr);
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(edit, "QRV000902");
  QTest::keyClick(edit, Qt::Key_Return);
  ASSERT_TRUE(view->Session().Modified());
  view->RunCommand(ui::cmd::kSaveRecord);
  EXPECT_EQ(FieldOf(view, demo, 2, 1), "QRV000902");

  view->RunCommand(ui::cmd::kLastRecord);
  ASSERT_EQ(view->Session().CurrentMfn(), last);
  view->RunCommand(ui::cmd::kDeleteRecord);
  prompts.ExpectDialog("CSaveRecordDlg", fixture::AnswerSavePrompt(CSaveRecordDlg::kYes));
  view->RunCommand(ui::cmd::kFirstRecord);
  EXPECT_EQ(ReadCode(view, demo, last), tyxo::kDeleted);

  view->Form().MfnBox()->SetWindowText(std::to_string(last));
  QTest::keyClick(view->Form().MfnBox(), Qt::Key_Return);
  ASSERT_EQ(view->Session().CurrentMfn(), last);
  ASSERT_TRUE(view->Session().Deleted());
  view->RunCommand(ui::cmd::kUndeleteRecord);
  EXPECT_EQ(ReadCode(view, demo, last), 0);

  prompts.ExpectDialog("CSaveRecordDlg", fixture::AnswerSavePrompt(CSaveRecordDlg::kYes));
  ASSERT_TRUE(view->CloseDatabase());
  EXPECT_TRUE(prompts.AllConsumed());
  EXPECT_EQ(FieldOf(view, demo, 2, 1), "QRV000902");
  EXPECT_EQ(ReadCode(view, demo, last), 0);

  auto line = [](const char* action, int mfn) {
    return std::string("[CAT01];[DEMO];[") + action + "];[" + std::to_string(mfn) + "];20261218 093005\r\n";
  };
  EXPECT_EQ(cat.LogText(), line("Opened", 1) + line("Updated", 2) + line("Deleted", last) + line("Undeleted", last));
}
