// Copy Record and the record clipboard on the catalogue of the fixture: copy over an MFN and into
// a new record (the engine gives the MFN at the save; 001 removed under autonumbering), the save
// prompt deciding once, targets that do not read cleanly, the leader remapping between bases,
// and the paste onto a new record's defaults.
#include <gtest/gtest.h>

#include "app/save_record_dlg.h"
#include "catalog_fixture.h"
#include "editor/record_clipboard.h"
#include "engine/tyxo.h"

using fixture::Catalog;
using fixture::FieldOnDisk;
using fixture::Occurrences;

namespace {

const char* kBiblio = "C:\\cat\\biblio\\biblio";
using Strings = std::vector<std::string>;

// A clipboard database of its own in the work folder, given to the record clipboard.
struct TestClipboard {
  TestClipboard() {
    db.Create("C:\\temp\\temp", false);
    db.Open("C:\\temp\\temp");
    RecordClipboard::Use(&db, &base);
  }
  ~TestClipboard() {
    RecordClipboard::Use(nullptr, nullptr);
    db.Close();
  }
  RecordClipboard Get() { return *RecordClipboard::Process(); }
  CTyxoDatabase db;
  int base = 0;
};

}  // namespace

// Over MFN n: record n keeps its MFN and takes every field of the copied record; the "Updated"
// entry names the copied record, and nothing is on disk until the save.
TEST(RecordCopy, OverAnExistingMfn) {
  Catalog cat;
  testkit::ScriptedPrompts prompts;
  CRecordSession& s = cat.OpenSession();
  ASSERT_TRUE(s.CopyRecord(2));
  EXPECT_EQ(s.CurrentMfn(), 2);
  EXPECT_FALSE(s.NewRecord());
  EXPECT_TRUE(s.Modified());
  EXPECT_EQ(Occurrences(s.Database(), 245), Strings{"10^aMoby Dick :^bor the whale /^cHerman Melville."});
  EXPECT_EQ(Occurrences(s.Database(), 650).size(), 2u);
  ASSERT_EQ(s.PendingChangeLog().Entries().size(), 1u);
  EXPECT_EQ(s.PendingChangeLog().Entries()[0].mfn, "[1];");
  EXPECT_EQ(FieldOnDisk(kBiblio, 2, 245), "00^aSonatas");
  ASSERT_TRUE(s.SaveRecordChecked());
  EXPECT_EQ(FieldOnDisk(kBiblio, 2, 245), "10^aMoby Dick :^bor the whale /^cHerman Melville.");
  EXPECT_EQ(s.Database().GetLastMfn(), 4);
}

// Into a new record under autonumbering: 001 goes, and the save writes the record under the MFN
// the engine hands out then, past a record another holder added meanwhile.
TEST(RecordCopy, IntoANewRecordTakesTheMfnOfItsSave) {
  Catalog cat;
  testkit::ScriptedPrompts prompts;
  DbProfile().AUTONUMBER = "C:\\counter.txt";
  CRecordSession& s = cat.OpenSession();
  ASSERT_TRUE(s.CopyRecord(0));
  EXPECT_TRUE(s.NewRecord());
  EXPECT_EQ(s.MfnText(), "???");
  EXPECT_EQ(s.Database().GetOccurrenceCount(1), 0);
  EXPECT_EQ(Occurrences(s.Database(), 41), Strings{"0#^aeng^afre"});

  CTyxoDatabase other;  // another workstation adds record 5
  other.Open(kBiblio);
  other.ResetRecord(0);
  other.AddField(245, "00^aElsewhere");
  ASSERT_EQ(other.Write(true), 0);
  other.Close();

  ASSERT_TRUE(s.SaveRecordChecked());
  EXPECT_EQ(s.CurrentMfn(), 6);
  EXPECT_EQ(FieldOnDisk(kBiblio, 5, 245), "00^aElsewhere");
  EXPECT_EQ(FieldOnDisk(kBiblio, 6, 245), "10^aMoby Dick :^bor the whale /^cHerman Melville.");
  EXPECT_EQ(FieldOnDisk(kBiblio, 6, 1), "000001");
  EXPECT_EQ(FieldOnDisk(kBiblio, 1, 1), "QRV000001");
}

// The save prompt decides once: No drops the edits and both targets copy the record as stored,
// with no second prompt; Yes saves first; Cancel stops with nothing changed and no entry kept.
TEST(RecordCopy, SavePromptDecidesOnce) {
  struct Row {
    int button;
    int target;
    bool copied;
    const char* stored500;  // record 1's 500 on disk afterwards
    const char* copied500;  // the copy's 500
  };
  const Row rows[] = {
      {CSaveRecordDlg::kNo, 2, true, "", ""},
      {CSaveRecordDlg::kNo, 0, true, "", ""},
      {CSaveRecordDlg::kYes, 2, true, "##^aEdited", "##^aEdited"},
      {CSaveRecordDlg::kYes, 0, true, "##^aEdited", "##^aEdited"},
      {CSaveRecordDlg::kCancel, 2, false, "", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.button) + " " + std::to_string(row.target));
    Catalog cat;
    testkit::ScriptedPrompts prompts;
    CRecordSession& s = cat.OpenSession();
    s.ReplaceField(500, 1, "##^aEdited");
    prompts.ExpectDialog("CSaveRecordDlg", fixture::AnswerSavePrompt(row.button));
    EXPECT_EQ(s.CopyRecord(row.target), row.copied);
    EXPECT_TRUE(prompts.AllConsumed());
    EXPECT_EQ(FieldOnDisk(kBiblio, 1, 500), row.stored500);
    if (!row.copied) {
      EXPECT_EQ(s.CurrentMfn(), 1);
      EXPECT_EQ(Occurrences(s.Database(), 500), Strings{"##^aEdited"});
      EXPECT_TRUE(s.PendingChangeLog().Empty());
      continue;
    }
    EXPECT_EQ(s.CurrentMfn(), row.target == 0 ? 1 : row.target);
    EXPECT_EQ(s.NewRecord(), row.target == 0);
    const Strings note = *row.copied500 ? Strings{row.copied500} : Strings{};
    EXPECT_EQ(Occurrences(s.Database(), 500), note);
    EXPECT_EQ(Occurrences(s.Database(), 245), Strings{"10^aMoby Dick :^bor the whale /^cHerman Melville."});
  }
}

// A target deleted or locked elsewhere stops the copy: it is shown read-only and keeps its
// fields; the entry queued for the copy is taken back.
TEST(RecordCopy, TargetThatDoesNotReadCleanlyStops) {
  Catalog cat;
  testkit::ScriptedPrompts prompts;
  CRecordSession& s = cat.OpenSession();
  EXPECT_FALSE(s.CopyRecord(3));
  EXPECT_EQ(s.CurrentMfn(), 3);
  EXPECT_TRUE(s.Deleted());
  EXPECT_EQ(Occurrences(s.Database(), 245), Strings{"10^aWithdrawn"});
  EXPECT_TRUE(s.PendingChangeLog().Empty());

  CTyxoDatabase other;
  other.Open(kBiblio);
  ASSERT_EQ(other.Read(2, true), 0);
  s.FirstRecord();
  EXPECT_FALSE(s.CopyRecord(2));
  EXPECT_TRUE(s.Unreadable());
  EXPECT_FALSE(s.Modified());
  EXPECT_EQ(Occurrences(s.Database(), 245), Strings{"00^aSonatas"});
  other.Close();
}

// The leader fields after a paste, over the bases 9999, 900 and 800. The target holds 806 "x"
// before the paste (a new record's default) unless its base is 9999.
TEST(RecordClipboardLeader, RemappedBetweenBases) {
  struct Row {
    int source, target;
    bool clipboard917;  // whether the clipboard record holds position 17
    Strings f806, f906, f817, f917;
  };
  const Row rows[] = {
      {900, 9999, true, {}, {}, {}, {}},
      {900, 800, true, {"c"}, {}, {"7"}, {}},
      {900, 800, false, {"c"}, {}, {"d"}, {}},  // the target's own 817 stays
      {9999, 800, true, {"x"}, {}, {"d"}, {}},  // nothing from the clipboard
      {800, 800, true, {"c"}, {}, {"7"}, {}},   // one occurrence, the clipboard's
  };
  Catalog cat;
  CRecordSession& s = cat.OpenSession();
  CTyxoDatabase& db = s.Database();
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.source) + " to " + std::to_string(row.target));
    ClipboardRecord record;
    record.base = row.source;
    record.text = "<245>00^aPasted</245>";
    if (row.source != 9999) {
      const std::pair<int, const char*> fields[] = {{5, "n"}, {6, "c"}, {7, "m"}, {17, "7"}, {18, "a"}};
      for (size_t i = 0; i < 5; ++i) {
        if (fields[i].first == 17 && !row.clipboard917) continue;
        const std::string tag = std::to_string(row.source + fields[i].first);
        record.text += "<" + tag + ">" + fields[i].second + "</" + tag + ">";
        record.leader[i] = fields[i].second;
      }
    }
    db.ResetRecord(0);
    if (row.target != 9999) {
      db.AddField(row.target + 6, "x");
      db.AddField(row.target + 17, "d");
    }
    std::array<int, 5> before{};
    for (size_t i = 0; i < 5; ++i) before[i] = std::max(0, db.GetOccurrenceCount(row.source + std::array{5, 6, 7, 17, 18}[i]));
    ASSERT_GE(TyxoLoadRecordText(db.GetSpace(), record.text), 0);
    RemapLeaderFields(db, record, row.target, before);
    EXPECT_EQ(Occurrences(db, 806), row.target == 800 ? row.f806 : Strings{});
    EXPECT_EQ(Occurrences(db, 906), row.f906);
    EXPECT_EQ(Occurrences(db, 817), row.target == 800 ? row.f817 : Strings{});
    EXPECT_EQ(Occurrences(db, 917), row.f917);
    EXPECT_EQ(Occurrences(db, 245), Strings{"00^aPasted"});
  }
}

// Paste into a new record: the start procedure's field stays beside the clipboard's (a field
// with a default has both), and the leader keeps its default where the clipboard record, from a
// view without leader fields, holds none.
TEST(RecordClipboard, PasteOntoTheDefaults) {
  Catalog cat;
  testkit::ScriptedPrompts prompts;
  TestClipboard clip;
  CRecordSession& s = cat.OpenSession();
  RecordClipboard board = clip.Get();
  ASSERT_TRUE(s.GoToRecord(4));
  s.Database().DeleteField(1006, 0);  // as a catalogue without leader fields holds it
  board.Fill(s.Database(), 9999);
  EXPECT_TRUE(RecordClipboard::Filled());
  ASSERT_TRUE(s.GoToRecord(1));
  ASSERT_TRUE(s.PasteRecord(0, board.Content()));
  EXPECT_TRUE(s.NewRecord());
  EXPECT_TRUE(s.Modified());
  EXPECT_EQ(Occurrences(s.Database(), 245), Strings{"00^aA map"});
  EXPECT_EQ(Occurrences(s.Database(), 500), Strings{"##^aNo worksheet suits this one."});
  EXPECT_EQ(Occurrences(s.Database(), 1006), Strings{"a"});  // the default
  EXPECT_EQ(Occurrences(s.Database(), 990), Strings{"^aeng"});

  // From record 1 as shown (its start procedure added a 990), under the same base.
  prompts.ExpectDialog("CSaveRecordDlg", fixture::AnswerSavePrompt(CSaveRecordDlg::kNo));
  ASSERT_TRUE(s.GoToRecord(1));
  board.Fill(s.Database(), 1000);
  ASSERT_TRUE(s.PasteRecord(0, board.Content()));
  EXPECT_EQ(Occurrences(s.Database(), 990), (Strings{"^aeng", "^aeng"}));
  EXPECT_EQ(Occurrences(s.Database(), 1006), Strings{"a"});
  EXPECT_EQ(Occurrences(s.Database(), 1), Strings{"QRV000001"});
}
