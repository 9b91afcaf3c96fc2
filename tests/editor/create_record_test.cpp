// Creating records on catalogues built in a temporary folder: the default content of fixed and
// variable fields, the leader defaults from their three sources, the model record set, replaced
// and cleared, the save prompt before a creation (Cancel leaves no "Created" line) and Reload of
// a new record.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/save_record_dlg.h"
#include "catalog_fixture.h"
#include "platform/prompts.h"

using fixture::Catalog;
using fixture::Occurrences;

namespace {

// Definitions for the defaults: 007 in two layouts (computer CR with a position default, a "%",
// a computed position and a default longer than its position; map MA), 008 in two layouts with
// a worksheet default, leader 06, and variable fields with and without indicators and defaults.
const char* kDefaultsFdt = R"(001 007
002 Computer file
004 CR
005 0
006 0
015 ^n?
016 ^n?
020 13
100 ^nCategory^o1^r0^l1^dn^w0
100 ^nDesignation^o2^r0^l5^dxx%^w0
100 ^nComputed^o3^r0^l2^w1^f'ZZZ'
100 ^nLonger default^o4^r0^l2^dabcd^w0

001 007
002 Map
004 MA
005 0
006 0
015 ^n?
016 ^n?
020 3
100 ^nAll^o1^r0^l3^dmap^w0

001 008
002 Books
004 BK
005 0
006 0
015 ^n?
016 ^n?
020 4
100 ^nAll^o1^r0^l4^w0

001 008
002 Music
004 MU
005 0
006 0
015 ^n?
016 ^n?
020 4
100 ^nAll^o1^r0^l4^dmmmm^w0

001 041
002 Language code
005 0
006 1
015 ^n0^tNot a translation
016 ^n?
020 0
100 ^ca^nLanguage^o1^r0^l3^deng^w0

001 1006
002 Leader/06
005 0
006 0
020 1
100 ^nType of record^o1^r0^l1^w3^xCODES^kLDR06^fv3

001 245
002 Title
005 0
006 1
015 ^n0^tNo added entry
016 ^n0-9^tNonfiling characters
020 0
100 ^ca^nTitle^o1^r0^l0^w0

001 246
002 Other title
005 1
006 1
015 ^n#^tUndefined
016 ^n#^tUndefined
020 0
100 ^ca^nTitle^o1^r0^l0^w0

001 500
002 Note
005 1
006 1
015 ^n?
016 ^n?
020 0
100 ^ca^nNote^o1^r0^l0^dx^w0

001 650
002 Subject
005 1
006 1
015 ^n#^tNo information
016 ^n0^tLCSH
020 0
100 ^ca^nTopical term^o1^r1^l0^w0
)";

// DEFAULTS gives leader 06 and 246 defaults and chooses 007 CR and 008 BK, a plain line 008
// giving a default; PLAIN has no leader line.
const char* kDefaultsFmt = R"(200 DEFAULTS
201 ^1007CR^2Computer file
201 ^1008BK^2Books
201 ^1008^2Any 008^4ws008
201 ^11006^2Leader 06^4t
201 ^1041^2Language
201 ^1245^2Title
201 ^1246^2Other title^4##@aAlt
201 ^1500^2Note
201 ^1650^2Subject

200 PLAIN
201 ^1245^2Title
201 ^1650^2Subject
)";

const char* kOneBook = "1006 a\n245 10^aA book\n650 #0^aWhales\n650 #0^aSea stories\n";

// A catalogue with the definitions above, the profile naming the worksheet.
std::unique_ptr<Catalog> DefaultsCatalog(const std::string& worksheet) {
  auto cat = std::make_unique<Catalog>(kOneBook, false);
  fixture::MakeDatabase(cat->tmp, "c/cat/biblio/quorvel/fdt21", kDefaultsFdt);
  fixture::MakeDatabase(cat->tmp, "c/cat/biblio/quorvel/fmt21", kDefaultsFmt);
  fixture::MakeDatabase(cat->tmp, "c/cat/biblio/quorvel/pft21", "");
  fixture::SetProfile("BIBLIO", worksheet);
  return cat;
}

int DefinitionIndex(CRecordSession& s, const std::string& tag, const std::string& typeCode) {
  const std::vector<FieldDef>& defs = s.Dictionary().Entries();
  for (size_t i = 0; i < defs.size(); ++i)
    if (defs[i].tag == tag && defs[i].typeCode == typeCode) return static_cast<int>(i);
  ADD_FAILURE() << "no definition " << tag << typeCode;
  return -1;
}

std::string LogLine(const std::string& action, int mfn) {
  return "[CAT01];[BIBLIO];[" + action + "];[" + std::to_string(mfn) + "];20261218 093005\r\n";
}

}  // namespace

// Fixed-length fields take part only in the layout the worksheet chose; position defaults, "%"
// for the delimiter, computed positions, blanks up to each length and longer values kept whole;
// variable fields get their indicator "#"s and subfield defaults; a worksheet default decides last.
TEST(CreateRecord, DefaultContentOfEachField) {
  auto cat = DefaultsCatalog("DEFAULTS");
  testkit::ScriptedPrompts prompts;
  CRecordSession& s = cat->OpenSession();
  ASSERT_EQ(s.WorksheetItems()[static_cast<size_t>(s.ShownWorksheetPosition())], "DEFAULTS");
  struct Case {
    const char* tag;
    const char* typeCode;
    bool takesPart;
    const char* text;
  };
  const Case cases[] = {
      {"007", "CR", true, "nxx^  ZZZabcd"},
      {"007", "MA", false, ""},
      {"008", "BK", true, "ws008"},
      {"008", "MU", false, "ws008"},
      {"1006", "", true, "t"},  // the worksheet line's default
      {"041", "", true, "#^aeng"},
      {"245", "", true, "##"},
      {"246", "", true, "##^aAlt"},
      {"500", "", true, "^ax"},
      {"650", "", true, "##"},
  };
  for (const Case& c : cases) {
    const CRecordSession::DefaultContent d = s.BuildDefaultFieldContent(DefinitionIndex(s, c.tag, c.typeCode));
    EXPECT_EQ(d.takesPart, c.takesPart) << c.tag << c.typeCode;
    EXPECT_EQ(d.text, c.text) << c.tag << c.typeCode;
  }
}

// The new record holds the defaults that take part, without the bare "##" of fields whose
// indicators have values; it has no MFN and nothing modified, and a "Created" entry is queued
// for the record shown before.
TEST(CreateRecord, NewRecordHoldsTheDefaults) {
  auto cat = DefaultsCatalog("DEFAULTS");
  testkit::ScriptedPrompts prompts;
  CRecordSession& s = cat->OpenSession();
  ASSERT_TRUE(s.CreateRecord());
  EXPECT_TRUE(s.NewRecord());
  EXPECT_FALSE(s.Modified());
  EXPECT_EQ(s.MfnText(), "???");
  CTyxoDatabase& db = s.Database();
  EXPECT_EQ(Occurrences(db, 7), (std::vector<std::string>{"nxx^  ZZZabcd"}));
  EXPECT_EQ(Occurrences(db, 8), (std::vector<std::string>{"ws008"}));
  EXPECT_EQ(Occurrences(db, 41), (std::vector<std::string>{"#^aeng"}));
  EXPECT_EQ(Occurrences(db, 246), (std::vector<std::string>{"##^aAlt"}));
  EXPECT_EQ(Occurrences(db, 500), (std::vector<std::string>{"^ax"}));
  EXPECT_EQ(db.GetOccurrenceCount(245), 0);
  EXPECT_EQ(db.GetOccurrenceCount(650), 0);
  ASSERT_EQ(s.PendingChangeLog().Entries().size(), 1u);
  EXPECT_EQ(s.PendingChangeLog().Entries()[0].action, "[Created];");
  EXPECT_EQ(s.PendingChangeLog().Entries()[0].mfn, "[1];");
  // The rows are those of the new record, on the first of the default tabs (a first "^" at
  // position 1 shows a second indicator character).
  std::vector<std::string> rows;
  for (const GridRowInfo& row : s.Rows()) rows.push_back(row.tag + "|" + row.content);
  EXPECT_EQ(rows, (std::vector<std::string>{"007|nxx^  ZZZabcd", "008|ws008", "041|##^aeng"}));
  EXPECT_TRUE(prompts.Shown().empty());
}

// Leader defaults: a worksheet line of the position's tag, else the profile's setting, else the
// built-in value, which the setting keeps afterwards; a position no definition names is left
// alone, and with LDR=9999 no leader field is made for tags the dictionary does not name.
TEST(CreateRecord, LeaderDefaultsFromTheirThreeSources) {
  struct Case {
    const char* worksheet;
    const char* setting;
    int ldr;
    std::vector<std::string> leader06;  // field ldr + 6 of the new record
    const char* settingAfter;
  };
  const Case cases[] = {
      {"DEFAULTS", "c", 1000, {"t"}, "c"},  // the worksheet line wins
      {"PLAIN", "c", 1000, {"c"}, "c"},     // the setting
      {"PLAIN", "", 1000, {"a"}, "a"},      // the built-in value, kept by the setting
      {"PLAIN", "", 9999, {}, ""},          // no field 10006 defined
  };
  for (const Case& c : cases) {
    auto cat = DefaultsCatalog(c.worksheet);
    testkit::ScriptedPrompts prompts;
    DbProfile().LDR = c.ldr;
    DbProfile().LEADER6 = c.setting;
    CRecordSession& s = cat->OpenSession();
    ASSERT_TRUE(s.CreateRecord());
    EXPECT_EQ(Occurrences(s.Database(), c.ldr + 6), c.leader06) << c.worksheet << " " << c.setting << " " << c.ldr;
    EXPECT_EQ(s.Settings().leaderDefaults[1], c.settingAfter) << c.worksheet << " " << c.setting;
    // Leader 05 has no definition: no field, and its setting stays empty.
    EXPECT_EQ(s.Database().GetOccurrenceCount(c.ldr + 5), 0);
    EXPECT_EQ(s.Settings().leaderDefaults[0], "");
  }
}

// The model gives each tag its first non-empty occurrence; a second Set Model answered No keeps
// the first model whole; Yes replaces it; Clear Model stops its use and keeps its rows.
TEST(CreateRecord, ModelRecordSetReplacedAndCleared) {
  auto cat = DefaultsCatalog("PLAIN");
  Messages().SetText(210, "Replace the model?");
  testkit::ScriptedPrompts prompts;
  CRecordSession& s = cat->OpenSession();
  CTyxoDatabase& db = s.Database();
  db.DeleteField(650, 0);
  db.AddField(650, "");
  db.AddField(650, "#0^aFirst");
  db.AddField(650, "#0^aSecond");
  ASSERT_EQ(db.GetOccurrenceCount(650), 3);
  ASSERT_TRUE(s.SetModel());
  EXPECT_TRUE(s.ModelFlag());
  ASSERT_EQ(s.ModelRows().size(), 5u);  // 245, three 650, and leader 06
  EXPECT_EQ(s.ModelRows()[0].tag, "1006");
  EXPECT_EQ(s.ModelRows()[0].content, "a");

  // Another record cannot replace the model when the cataloguer says No.
  db.ReplaceOccurrence(245, 1, "00^aAnother");
  prompts.ExpectMessage("Replace the model?", platform::IDNO);
  EXPECT_FALSE(s.SetModel());
  EXPECT_TRUE(prompts.AllConsumed());
  EXPECT_EQ(s.ModelRows()[1].content, "10^aA book");

  ASSERT_TRUE(s.CreateRecord());
  EXPECT_EQ(Occurrences(db, 650), (std::vector<std::string>{"#0^aFirst"}));
  EXPECT_EQ(Occurrences(db, 245), (std::vector<std::string>{"10^aA book"}));
  // The leader defaults come after the model.
  EXPECT_EQ(Occurrences(db, 1006), (std::vector<std::string>{"a"}));

  // Yes replaces the model by the record shown (the new one).
  db.ReplaceOccurrence(245, 1, "00^aThird");
  prompts.ExpectMessage("Replace the model?", platform::IDYES);
  ASSERT_TRUE(s.SetModel());
  EXPECT_TRUE(prompts.AllConsumed());
  s.ClearModel();
  EXPECT_FALSE(s.ModelFlag());
  EXPECT_FALSE(s.ModelRows().empty());
  ASSERT_TRUE(s.CreateRecord());
  EXPECT_EQ(db.GetOccurrenceCount(245), 0);
  EXPECT_EQ(db.GetOccurrenceCount(650), 0);
}

// A fixed-length field takes only the model's first occurrence of its tag, even an empty one.
TEST(CreateRecord, ModelFixedFieldTakesItsFirstOccurrence) {
  auto cat = DefaultsCatalog("DEFAULTS");
  testkit::ScriptedPrompts prompts;
  CRecordSession& s = cat->OpenSession();
  CTyxoDatabase& db = s.Database();
  db.AddField(7, "");
  db.AddField(7, "model007");
  ASSERT_TRUE(s.SetModel());
  ASSERT_TRUE(s.CreateRecord());
  EXPECT_EQ(Occurrences(db, 7), (std::vector<std::string>{"nxx^  ZZZabcd"}));
}

// Cancel in the save prompt: the record and its edits stay and no creation is logged, also by
// the next save; Discard goes on and the "Created" line is written by the new record's save.
TEST(CreateRecord, SavePromptCancelLeavesNoCreatedLine) {
  Catalog cat;
  testkit::ScriptedPrompts prompts;
  CRecordSession& s = cat.OpenSession();
  s.QueueChangeLogEntry("Updated");
  s.ReplaceField(500, 1, "##^aEdited");
  prompts.ExpectDialog("CSaveRecordDlg", fixture::AnswerSavePrompt(CSaveRecordDlg::kCancel));
  EXPECT_FALSE(s.CreateRecord());
  EXPECT_TRUE(prompts.AllConsumed());
  EXPECT_FALSE(s.NewRecord());
  EXPECT_TRUE(s.Modified());
  EXPECT_EQ(s.CurrentMfn(), 1);
  EXPECT_EQ(Occurrences(s.Database(), 500), (std::vector<std::string>{"##^aEdited"}));
  ASSERT_EQ(s.PendingChangeLog().Entries().size(), 1u);
  EXPECT_EQ(s.PendingChangeLog().Entries()[0].action, "[Updated];");

  prompts.ExpectDialog("CSaveRecordDlg", fixture::AnswerSavePrompt(CSaveRecordDlg::kNo));
  ASSERT_TRUE(s.CreateRecord());
  EXPECT_TRUE(s.NewRecord());
  EXPECT_EQ(s.Database().GetOccurrenceCount(500), 0);
  s.ReplaceField(245, 1, "10^aA new record");
  ASSERT_TRUE(s.SaveRecordChecked());
  const std::string opened = "[CAT01];[BIBLIO];[Opened];[1];20261218 093005\r\n";
  EXPECT_EQ(cat.LogText(), opened + LogLine("Updated", 1) + LogLine("Created", 1));
  EXPECT_EQ(s.CurrentMfn(), 5);
  EXPECT_EQ(fixture::FieldOnDisk("C:\\cat\\biblio\\biblio", 1, 500), "");
}

// Yes in the save prompt saves the record shown first; Reload of the new record creates it
// again without a prompt, queueing a further "Created" entry.
TEST(CreateRecord, SavePromptYesThenReloadCreatesAgain) {
  Catalog cat;
  testkit::ScriptedPrompts prompts;
  CRecordSession& s = cat.OpenSession();
  s.ReplaceField(500, 1, "##^aKept");
  prompts.ExpectDialog("CSaveRecordDlg", fixture::AnswerSavePrompt(CSaveRecordDlg::kYes));
  ASSERT_TRUE(s.CreateRecord());
  EXPECT_EQ(fixture::FieldOnDisk("C:\\cat\\biblio\\biblio", 1, 500), "##^aKept");
  EXPECT_TRUE(s.PendingChangeLog().Empty());  // written by that save
  s.ReplaceField(245, 1, "10^aDraft");
  s.ReloadRecord();
  EXPECT_TRUE(s.NewRecord());
  EXPECT_FALSE(s.Modified());
  EXPECT_EQ(s.Database().GetOccurrenceCount(245), 0);
  ASSERT_EQ(s.PendingChangeLog().Entries().size(), 1u);
  EXPECT_EQ(s.PendingChangeLog().Entries()[0].action, "[Created];");
  EXPECT_TRUE(prompts.AllConsumed());
}

// The worksheet's start procedure runs once on the new record, after the leader defaults: its
// field is made once and shown in the rows.
TEST(CreateRecord, StartProcedureRunsOnce) {
  Catalog cat;
  testkit::ScriptedPrompts prompts;
  CRecordSession& s = cat.OpenSession();
  ASSERT_EQ(s.WorksheetItems()[static_cast<size_t>(s.ShownWorksheetPosition())], "BOOKS");
  ASSERT_TRUE(s.CreateRecord());
  EXPECT_EQ(Occurrences(s.Database(), 990), (std::vector<std::string>{"^aeng"}));
  EXPECT_EQ(Occurrences(s.Database(), 1006), (std::vector<std::string>{"a"}));
}
