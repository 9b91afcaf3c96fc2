// Saving records in the record view on a catalogue built in a temporary folder: a field typed
// and saved end to end, the mandatory-field check, the end procedure and validation format,
// the quiet save, the index update, a failed write and the save prompt that asked for it.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "app/save_record_dlg.h"
#include "catalog_fixture.h"
#include "editor/grid_cell_edit.h"
#include "editor/marc_field_grid.h"
#include "editor/mfn_edit.h"
#include "editor/record_form.h"
#include "editor/sorted_combo.h"
#include "platform/prompts.h"
#include "ui/command_ids.h"

using fixture::Catalog;
using fixture::CellBack;
using fixture::ChooseTab;
using fixture::ChooseWorksheet;
using fixture::ClickCell;
using fixture::Occurrences;
using namespace grid_rows;

namespace {

const char* kOpenedLine = "[CAT01];[BIBLIO];[Opened];[1];20261218 093005\r\n";


// A worksheet BOOKS with an end procedure that fails, a validation format that complains when
// the record has no title, and a mandatory 245.
const char* kEndProcedure = "bogus(v245)";
const char* kValidation = "if a(v245) then 'No title' fi";
void UseCheckingWorksheet(Catalog& cat) {
  for (const char* ext : {".mst", ".xrf", ".cnt", ".n01", ".n02", ".l01", ".l02", ".ifp"})
    std::filesystem::remove(cat.tmp.Path() + "/c/cat/biblio/quorvel/fmt21" + ext);
  fixture::MakeDatabase(cat.tmp, "c/cat/biblio/quorvel/fmt21",
                        std::string("200 BOOKS\n153 v1006='a'\n150 ") + kValidation + "\n152 " + kEndProcedure +
                            "\n201 ^1001^2Control number\n201 ^1245^2Title^31\n201 ^1500^2Note\n");
}

void SetSaveMessages() {
  Messages().SetText(81, "Mandatory fields are missing:");
  Messages().SetText(82, "Save anyway?");
  Messages().SetText(193, "Unknown function");
}


}  // namespace

// Enter on the control-number row, the new text typed and Enter: the working record holds it;
// Save writes it, a later read shows it, and the log holds the Opened and Updated lines.
TEST(SaveRecord, FieldTypedInTheGridAndSaved) {
  Catalog cat;
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.OpenActive();
  ASSERT_NE(view, nullptr);
  CMarcFieldGrid& g = view->Grid();
  ASSERT_EQ(g.TextMatrix(1, kColTag), "001");
  QWidget* edit = fixture::EditByEnter(g, 1);
  ASSERT_NE(edit, nullptr);
  QTest::keyClicks(edit, "QRV000777");
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_FALSE(g.CellEditor()->isVisible());
  EXPECT_EQ(g.TextMatrix(1, kColContent), "QRV000777");
  EXPECT_TRUE(view->Session().Modified());

  view->RunCommand(ui::cmd::kSaveRecord);
  EXPECT_FALSE(view->Session().Modified());
  EXPECT_EQ(view->Form().MfnBox()->WindowText(), "1");
  EXPECT_EQ(fixture::FieldOnDisk("C:\\cat\\biblio\\biblio", 1, 1), "QRV000777");
  EXPECT_EQ(cat.LogText(), std::string(kOpenedLine) + "[CAT01];[BIBLIO];[Updated];[1];20261218 093005\r\n");
  EXPECT_TRUE(view->Session().PendingChangeLog().Empty());
  EXPECT_TRUE(prompts.Shown().empty());
}

// A missing mandatory field asks first: Cancel changes nothing, OK saves anyway.
TEST(SaveRecord, MandatoryFieldsAskAndCancelStops) {
  Catalog cat("1006 a\n1 X\n");
  testkit::ScriptedPrompts prompts;
  SetSaveMessages();
  CRecordSession& s = cat.OpenSession();
  s.Database().ReplaceOccurrence(1, 1, "Y");
  s.MarkModified();
  s.QueueChangeLogEntry("Updated");
  const std::string ask = "Mandatory fields are missing:\n\n245\n\nSave anyway?";
  prompts.ExpectMessage(ask, platform::IDCANCEL);
  EXPECT_FALSE(s.SaveRecordChecked());
  EXPECT_TRUE(s.Modified());
  EXPECT_EQ(fixture::FieldOnDisk("C:\\cat\\biblio\\biblio", 1, 1), "X");
  EXPECT_EQ(cat.LogText(), kOpenedLine);

  prompts.ExpectMessage(ask, platform::IDOK);
  EXPECT_TRUE(s.SaveRecordChecked());
  EXPECT_EQ(fixture::FieldOnDisk("C:\\cat\\biblio\\biblio", 1, 1), "Y");
  EXPECT_EQ(prompts.Shown().front(), ask);
  EXPECT_TRUE(prompts.AllConsumed());
}

// The end procedure's error and the validation format's complaint are shown, each followed by
// its text, and the save goes on.
TEST(SaveRecord, EndProcedureAndValidationMessagesDoNotStopTheSave) {
  Catalog cat("1006 a\n1 X\n");
  UseCheckingWorksheet(cat);
  testkit::ScriptedPrompts prompts;
  SetSaveMessages();
  CRecordSession& s = cat.OpenSession();
  s.MarkModified();
  prompts.ExpectMessage("Mandatory fields are missing:", platform::IDOK);
  prompts.ExpectMessage(std::string("Unknown function\n\n") + kEndProcedure);
  prompts.ExpectMessage(std::string("No title\n\n") + kValidation);
  EXPECT_TRUE(s.SaveRecordChecked());
  EXPECT_TRUE(prompts.AllConsumed());
  EXPECT_FALSE(s.Modified());
}

// The quiet save shows nothing and returns only the last problem: in batch mode the end
// procedure's (the validation is skipped), else the validation's. The new record gets the MFN
// its write gave it and the Created entry is logged.
TEST(SaveRecord, QuietSaveReturnsOnlyTheLastProblem) {
  for (bool batch : {true, false}) {
    SCOPED_TRACE(batch);
    Catalog cat("1006 a\n1 X\n245 00^aT\n");
    UseCheckingWorksheet(cat);
    testkit::ScriptedPrompts prompts;
    SetSaveMessages();
    CRecordSession& s = cat.OpenSession();
    ASSERT_TRUE(s.StartImportedRecord());
    EXPECT_EQ(s.MfnText(), "???");
    s.Database().AddField(1006, "a");
    s.Database().AddField(500, "##^aImported");
    const std::string result = s.SaveRecordQuiet(batch, false);
    if (batch) {
      EXPECT_EQ(result, std::string("Unknown function\n\n") + kEndProcedure);
    } else {
      EXPECT_EQ(result, std::string("No title\n\n") + kValidation);
    }
    EXPECT_EQ(result.find("Mandatory"), std::string::npos);
    EXPECT_TRUE(prompts.Shown().empty());
    EXPECT_EQ(s.CurrentMfn(), 2);
    EXPECT_EQ(s.MfnText(), "2");
    EXPECT_EQ(s.RecordCount(), 2);
    EXPECT_FALSE(s.NewRecord());
    EXPECT_EQ(fixture::FieldOnDisk("C:\\cat\\biblio\\biblio", 2, 500), "##^aImported");
    EXPECT_EQ(cat.LogText(), std::string(kOpenedLine) + "[CAT01];[BIBLIO];[Created];[1];20261218 093005\r\n");
  }
}

// With UPDATE=1 a saved new record is in the index under its own MFN.
TEST(SaveRecord, IndexUpdatedWithUpdateOne) {
  Catalog cat;
  cat.tmp.Write("c/cat/biblio/biblio.fst", "1 4 v245^a\n");
  Config().UPDATE = 1;
  testkit::ScriptedPrompts prompts;
  CRecordSession& s = cat.OpenSession();
  ASSERT_TRUE(s.StartImportedRecord());
  s.Database().AddField(1006, "a");
  s.Database().AddField(245, "00^aZebras");
  EXPECT_EQ(s.SaveRecordQuiet(true, false), "");
  EXPECT_EQ(s.CurrentMfn(), 5);
  CTyxoDatabase reader;
  reader.Open("C:\\cat\\biblio\\biblio");
  ASSERT_EQ(reader.Search("ZEBRAS"), 1);
  EXPECT_EQ(reader.GetHitMfn(1), 5);
  reader.Close();
  Config().UPDATE = 0;
}

// A write the engine refuses (another holder locked the record) is reported, keeps the record
// modified and logs nothing; the save prompt whose Yes asked for it then stops the close.
TEST(SaveRecord, FailedWriteIsReportedAndNothingLogged) {
  Catalog cat;
  testkit::ScriptedPrompts prompts;
  CRecordSession& s = cat.OpenSession();
  s.Database().ReplaceOccurrence(1, 1, "CHANGED");
  s.MarkModified();
  s.QueueChangeLogEntry("Updated");
  s.Database().UnlockRecord();
  CTyxoDatabase other;
  other.Open("C:\\cat\\biblio\\biblio");
  ASSERT_EQ(other.Read(1, true), 0);

  prompts.ExpectMessage("could not write the record");
  EXPECT_FALSE(s.SaveRecordChecked());
  EXPECT_TRUE(s.Modified());
  EXPECT_EQ(s.PendingChangeLog().Entries().size(), 1u);
  EXPECT_EQ(cat.LogText(), kOpenedLine);
  EXPECT_EQ(fixture::FieldOnDisk("C:\\cat\\biblio\\biblio", 1, 1), "QRV000001");

  prompts.ExpectDialog("CSaveRecordDlg", fixture::AnswerSavePrompt(CSaveRecordDlg::kYes));
  prompts.ExpectMessage("could not write the record");
  EXPECT_FALSE(s.CloseDatabase());
  EXPECT_EQ(s.DatabaseName(), "BIBLIO");
  EXPECT_TRUE(s.Modified());
  EXPECT_TRUE(prompts.AllConsumed());

  // Once the other holder lets go, the same save goes through and logs the entry.
  other.UnlockRecord();
  other.Close();
  EXPECT_TRUE(s.SaveRecordChecked());
  EXPECT_EQ(fixture::FieldOnDisk("C:\\cat\\biblio\\biblio", 1, 1), "CHANGED");
  EXPECT_EQ(cat.LogText(), std::string(kOpenedLine) + "[CAT01];[BIBLIO];[Updated];[1];20261218 093005\r\n");
}

// GoToRecord refuses MFNs out of range with their messages; a Cancel in the save prompt keeps
// the record and its edits.
TEST(SaveRecord, GoToRecordRangeAndPrompt) {
  Catalog cat;
  testkit::ScriptedPrompts prompts;
  Messages().SetText(101, "No such record");
  Messages().SetText(105, "The last record is");
  CRecordSession& s = cat.OpenSession();
  prompts.ExpectMessage("The last record is 4");
  EXPECT_TRUE(s.GoToRecord(9));
  prompts.ExpectMessage("No such record");
  EXPECT_TRUE(s.GoToRecord(0));
  EXPECT_EQ(s.CurrentMfn(), 1);

  s.MarkModified();
  prompts.ExpectDialog("CSaveRecordDlg", [](platform::ModalDialog& dialog) {
    static_cast<CSaveRecordDlg&>(dialog).InitDialog();
    return platform::IDCANCEL;
  });
  EXPECT_FALSE(s.GoToRecord(2));
  EXPECT_EQ(s.CurrentMfn(), 1);
  EXPECT_TRUE(s.Modified());

  prompts.ExpectDialog("CSaveRecordDlg", fixture::AnswerSavePrompt(CSaveRecordDlg::kNo));
  EXPECT_TRUE(s.GoToRecord(2));
  EXPECT_EQ(s.CurrentMfn(), 2);
  EXPECT_FALSE(s.Modified());
  EXPECT_TRUE(prompts.AllConsumed());
}

// Text left in the cell editor is not lost: moving the focus away commits it into the working
// record, and Save commits an editor still open before it writes.
TEST(SaveRecord, TextLeftInTheEditorIsCommitted) {
  Catalog cat;
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.OpenActive();
  ASSERT_NE(view, nullptr);
  CMarcFieldGrid& g = view->Grid();
  auto typeInto = [&](const char* text) {
    g.SetRow(1);
    g.SetCol(kColContent);
    short key = 13;
    g.BeginEdit(&key);
    QTRY_VERIFY_WITH_TIMEOUT(g.CellEditor()->EditWidget()->hasFocus(), 2000);
    QTest::keyClicks(g.CellEditor()->EditWidget(), text);
  };
  typeInto("LEFT1");
  view->Form().WorksheetList()->setFocus();
  QTRY_VERIFY_WITH_TIMEOUT(!g.CellEditor()->isVisible(), 2000);
  std::vector<char> buffer(256, '\0');
  view->Session().Database().GetField(1, 0, 1, buffer.data(), 256);
  EXPECT_STREQ(buffer.data(), "LEFT1");

  typeInto("OPEN2");
  ASSERT_TRUE(g.CellEditor()->isVisible());
  view->RunCommand(ui::cmd::kSaveRecord);
  EXPECT_EQ(fixture::FieldOnDisk("C:\\cat\\biblio\\biblio", 1, 1), "OPEN2");
  EXPECT_FALSE(view->Session().Modified());
}

// A new record saved interactively takes the next control number and the MFN its write gave
// it; saving it again takes no number, whatever the MFN box shows meanwhile.
TEST(SaveRecord, NewRecordNumberedOnceAndKeptByItsMfn) {
  Catalog cat;
  testkit::ScriptedPrompts prompts;
  DbProfile().AUTONUMBER = "C:\\counter.txt";
  DbProfile().AUTOPREFIX = "ab%d";
  CRecordSession& s = cat.OpenSession();
  ASSERT_TRUE(s.StartImportedRecord());
  s.Database().AddField(1006, "a");
  s.Database().AddField(245, "00^aNew");
  s.MarkModified();
  EXPECT_TRUE(s.SaveRecordChecked());
  EXPECT_EQ(s.CurrentMfn(), 5);
  EXPECT_EQ(s.MfnText(), "5");
  EXPECT_EQ(fixture::FieldOnDisk("C:\\cat\\biblio\\biblio", 5, 1), "ab%d000001");
  EXPECT_EQ(cat.tmp.Read("c/counter.txt"), "2");

  s.Database().ReplaceOccurrence(245, 1, "00^aNewer");
  s.MarkModified();
  EXPECT_TRUE(s.SaveRecordChecked());
  EXPECT_EQ(s.CurrentMfn(), 5);
  EXPECT_EQ(s.Database().GetLastMfn(), 5);
  EXPECT_EQ(fixture::FieldOnDisk("C:\\cat\\biblio\\biblio", 5, 245), "00^aNewer");
  EXPECT_EQ(fixture::FieldOnDisk("C:\\cat\\biblio\\biblio", 5, 1), "ab%d000001");
  EXPECT_EQ(cat.tmp.Read("c/counter.txt"), "2");
  EXPECT_TRUE(prompts.Shown().empty());
}

// Each save ends the record's change logging: the next edit of the same record, with no save
// prompt between, is logged "Updated" again.
TEST(SaveRecord, EverySaveStartsTheChangeLoggingAfresh) {
  Catalog cat;
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.OpenActive();
  ASSERT_NE(view, nullptr);
  CMarcFieldGrid& g = view->Grid();
  for (const char* text : {"QRV000701", "QRV000702"}) {
    QWidget* edit = fixture::EditByEnter(g, 1);
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(view->ChangeLogged());
    view->RunCommand(ui::cmd::kSaveRecord);
    EXPECT_FALSE(view->ChangeLogged());
    EXPECT_EQ(fixture::FieldOnDisk("C:\\cat\\biblio\\biblio", 1, 1), text);
  }
  const std::string updated = "[CAT01];[BIBLIO];[Updated];[1];20261218 093005\r\n";
  EXPECT_EQ(cat.LogText(), kOpenedLine + updated + updated);
}

// The quiet save shows nothing: a change log that cannot be written is its returned problem,
// and the lines stay queued for the next save.
TEST(SaveRecord, QuietSaveReturnsAChangeLogItCannotWrite) {
  Catalog cat;
  testkit::ScriptedPrompts prompts;
  CRecordSession& s = cat.OpenSession();
  std::filesystem::remove(cat.tmp.Path() + "/c/log.txt");
  std::filesystem::create_directory(cat.tmp.Path() + "/c/log.txt");  // cannot be opened as a file
  s.QueueChangeLogEntry("Updated");
  s.Database().ReplaceOccurrence(1, 1, "QUIET1");
  const std::string result = s.SaveRecordQuiet(true, false);
  EXPECT_NE(result.find("could not write to the change log"), std::string::npos);
  EXPECT_TRUE(prompts.Shown().empty());
  EXPECT_EQ(fixture::FieldOnDisk("C:\\cat\\biblio\\biblio", 1, 1), "QUIET1");
  EXPECT_EQ(s.PendingChangeLog().Entries().size(), 1u);

  std::filesystem::remove(cat.tmp.Path() + "/c/log.txt");
  EXPECT_EQ(s.SaveRecordQuiet(true, false), "");
  EXPECT_EQ(cat.LogText(), "[CAT01];[BIBLIO];[Updated];[1];20261218 093005\r\n");
}

// A save retried after a failed write does not run the end procedure or take a control number
// a second time: the new record is written once, with the number of its first try.
TEST(SaveRecord, ARetriedSavePreparesTheRecordOnce) {
  Catalog cat;
  for (const char* ext : {".mst", ".xrf"}) std::filesystem::remove(cat.tmp.Path() + "/c/cat/biblio/quorvel/fmt21" + ext);
  fixture::MakeDatabase(cat.tmp, "c/cat/biblio/quorvel/fmt21",
                        "200 BOOKS\n153 v1006='a'\n152 'a500|##^aEnd procedure|'\n201 ^1001^2Control number\n"
                        "201 ^1245^2Title\n201 ^1500^2Note\n");
  testkit::ScriptedPrompts prompts;
  DbProfile().AUTONUMBER = "C:\\counter.txt";
  DbProfile().AUTOPREFIX = "QRV";
  CRecordSession& s = cat.OpenSession();
  ASSERT_TRUE(s.StartImportedRecord());
  CTyxoDatabase& db = s.Database();
  db.AddField(1006, "a");
  db.AddField(245, "00^aNew");
  db.AddField(990, std::string(65u << 20, 'x'));  // more than a record may hold: the write fails

  prompts.ExpectMessage("could not write the record");
  EXPECT_FALSE(s.SaveRecordChecked());
  EXPECT_TRUE(s.NewRecord());
  EXPECT_EQ(db.GetOccurrenceCount(500), 1);
  EXPECT_EQ(cat.tmp.Read("c/counter.txt"), "2");

  db.DeleteField(990, 1);
  EXPECT_TRUE(s.SaveRecordChecked());
  const int mfn = s.CurrentMfn();
  EXPECT_EQ(fixture::FieldOnDisk("C:\\cat\\biblio\\biblio", mfn, 1), "QRV000001");
  EXPECT_EQ(cat.tmp.Read("c/counter.txt"), "2");
  CTyxoDatabase other;
  other.Open("C:\\cat\\biblio\\biblio");
  other.Read(mfn, false);
  EXPECT_EQ(other.GetOccurrenceCount(500), 1);
  EXPECT_TRUE(prompts.AllConsumed());
}

// Two catalogues open side by side keep the settings they opened with: each new record takes
// the number of its own counter file with its own prefix, and only the catalogue with PROCFX=1
// applies its record rules.
TEST(SaveRecord, TwoCataloguesKeepTheirOwnCounterFilesAndRules) {
  Catalog cat;
  for (const char* db : {"biblio", "other"}) {
    const std::string base = std::string("c/cat/") + db + "/";
    if (std::string(db) == "other") {
      fixture::MakeDatabase(cat.tmp, base + "other", "");
      fixture::MakeDatabase(cat.tmp, base + "quorvel/fdt21", fixture::kFdt21);
      fixture::MakeDatabase(cat.tmp, base + "quorvel/fmt21", fixture::kFmt21);
      fixture::MakeDatabase(cat.tmp, base + "quorvel/pft21", fixture::kPft21);
    }
    // Record rules that copy the title into a 990.
    cat.tmp.Write(base + "quorvel/proc.cnf", "990=field_replace{v245^a}\r\n");
  }
  testkit::ScriptedPrompts prompts;
  fixture::SetProfile("BIBLIO");
  DbProfile().AUTONUMBER = "C:\\biblio.cnt";
  DbProfile().AUTOPREFIX = "BIB";
  DbProfile().PROCFX = "1";
  CRecordSession& first = cat.OpenSession();
  fixture::SetProfile("OTHER");
  DbProfile().folder = "C:\\cat\\other\\";
  DbProfile().AUTONUMBER = "C:\\other.cnt";
  DbProfile().AUTOPREFIX = "OTH";
  CRecordSession& second = cat.OpenSession();
  ASSERT_TRUE(second.IsOpen());

  for (CRecordSession* s : {&first, &second, &first}) {
    ASSERT_TRUE(s->StartImportedRecord());
    s->Database().AddField(1006, "b");
    s->Database().AddField(245, "00^aNew");
    EXPECT_EQ(s->SaveRecordQuiet(true, true), "");
  }
  CTyxoDatabase db;
  auto field = [&](const char* name, int mfn, int tag) {
    db.Open(name);
    db.Read(mfn, false);
    std::vector<char> buffer(256, '\0');
    db.GetField(tag, 0, 1, buffer.data(), 255);
    db.Close();
    return std::string(buffer.data());
  };
  EXPECT_EQ(field("C:\\cat\\biblio\\biblio", 5, 1), "BIB000001");
  EXPECT_EQ(field("C:\\cat\\biblio\\biblio", 6, 1), "BIB000002");
  EXPECT_EQ(field("C:\\cat\\other\\other", 1, 1), "OTH000001");
  EXPECT_EQ(field("C:\\cat\\biblio\\biblio", 5, 990), "New");
  EXPECT_EQ(field("C:\\cat\\other\\other", 1, 990), "");
}

// A record that cannot be started (the save of the pending edits was cancelled at the mandatory
// fields) leaves no "Created" entry in the queue; the edited record stays as it was.
TEST(SaveRecord, StartImportedRecordThatDoesNotStartQueuesNoCreatedEntry) {
  Catalog cat;
  testkit::ScriptedPrompts prompts;
  SetSaveMessages();
  CRecordSession& s = cat.OpenSession();
  s.DeleteFieldOccurrence(245, 1);  // the worksheet's mandatory title
  ASSERT_TRUE(s.Modified());
  const std::size_t queued = s.PendingChangeLog().Entries().size();
  prompts.ExpectMessage("Mandatory fields are missing:", platform::IDCANCEL);
  EXPECT_FALSE(s.StartImportedRecord());
  EXPECT_TRUE(prompts.AllConsumed());
  EXPECT_EQ(s.PendingChangeLog().Entries().size(), queued);
  for (const ChangeLogEntry& e : s.PendingChangeLog().Entries()) EXPECT_NE(e.action, "[Created];");
  EXPECT_TRUE(s.Modified());
  EXPECT_FALSE(s.NewRecord());
  EXPECT_EQ(s.CurrentMfn(), 1);
}

// An imported record given up after its start takes its "Created" entry back and shows the
// record shown before it again, locked.
TEST(SaveRecord, AbandonedImportedRecordTakesItsCreatedEntryBack) {
  Catalog cat;
  testkit::ScriptedPrompts prompts;
  CRecordSession& s = cat.OpenSession();
  s.GoToRecord(2);
  const std::size_t queued = s.PendingChangeLog().Entries().size();
  ASSERT_TRUE(s.StartImportedRecord());
  EXPECT_EQ(s.PendingChangeLog().Entries().size(), queued + 1);
  s.AbandonImportedRecord();
  EXPECT_EQ(s.PendingChangeLog().Entries().size(), queued);
  EXPECT_FALSE(s.NewRecord());
  EXPECT_EQ(s.MfnText(), "2");
  EXPECT_EQ(fixture::Occurrences(s.Database(), 245), std::vector<std::string>{"00^aSonatas"});
  s.SaveRecordChecked();
  EXPECT_EQ(cat.LogText().find("Created"), std::string::npos);
}
