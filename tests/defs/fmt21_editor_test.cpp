// The worksheet editor without widgets on the test catalogue's worksheets: the catalogue and its
// lists, the moves, line edits, texts, tabs, saves, new worksheets and deletions, each checked on
// the worksheet records as another holder reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/save_record_dlg.h"
#include "fmt_fixture.h"
#include "testkit.h"

using fmt_fixture::Sheets;

namespace {

// Every line kind the editor meets: a defined field, a line key twice, a line for a tag without a
// definition, and one with a leader tag the editor never shows.
const char* kEdges = R"(200 EDGES
201 ^1245^2Title
201 ^1500^2First note
201 ^13000^2Leader kept
201 ^1500^2Second note
201 ^1999^2Orphan^31^4a@b
)";

std::vector<std::string> Keys(const CFmtCatalogue& catalogue) {
  std::vector<std::string> keys;
  for (const WorksheetLine& e : catalogue.Entries()) keys.push_back(e.key);
  return keys;
}

int Count(const std::vector<std::string>& keys, const std::string& key) {
  return static_cast<int>(std::count(keys.begin(), keys.end(), key));
}

}  // namespace

TEST(WorksheetEditor, CatalogueInDefinitionOrderWithTypeCodesOfFixedLengthFields) {
  Sheets s;
  testkit::ScriptedPrompts prompts;
  s.OpenOn("BOOKS");
  EXPECT_EQ(s.editor.Names(), (std::vector<std::string>{"BOOKS", "BRIEF", "MUSIC"}));
  // Leader positions (1006) and the tag 3000 are left out; 005 has a fixed length but no type code.
  EXPECT_EQ(Keys(s.editor.Catalogue()), (std::vector<std::string>{" 001", " 005", " 008BK", " 008MU", " 020", " 041",
                                                                  " 245", " 500", " 650", " 990"}));
  const auto& entries = s.editor.Catalogue().Entries();
  EXPECT_TRUE(entries[2].variant);
  EXPECT_TRUE(entries[3].variant);
  EXPECT_FALSE(entries[6].variant);
  EXPECT_EQ(s.editor.Others().items, (std::vector<std::string>{" 008MU  Fixed-length data (music)"}));
  ASSERT_EQ(s.editor.Sheet().items.size(), 9u);
  EXPECT_EQ(s.editor.Sheet().items[2], " 008BK  Fixed-length data (books)");
  // The stored values of the lines.
  EXPECT_EQ(entries[4].validation, "@isbncheck");
  EXPECT_EQ(entries[6].mandatory, "1");
  EXPECT_EQ(entries[7].mandatory, "0");
  EXPECT_EQ(s.editor.TextOf(Fmt21Editor::kCondition), "v1006='a'");
  EXPECT_EQ(s.editor.TextOf(Fmt21Editor::kStartProc), "'a990|^aeng|'");
  EXPECT_EQ(s.editor.GetTabs()[1].caption, "Description");
  EXPECT_EQ(s.editor.GetTabs()[2].ranges, "600-999");
  EXPECT_TRUE(s.editor.GetTabs()[3].caption.empty());
  EXPECT_FALSE(s.editor.Modified());
}

TEST(WorksheetEditor, LinesWithoutDefinitionTwiceKeyedAndOfLeaderTags) {
  Sheets s(kEdges);
  testkit::ScriptedPrompts prompts;
  s.OpenOn("EDGES");
  EXPECT_EQ(s.editor.Sheet().items,
            (std::vector<std::string>{" 245  Title statement", " 500  General note", " 999  "}));
  EXPECT_EQ(Sheets::Position(s.editor.Others(), " 999  "), -1);

  // A line edit rewrites the first line of the key, in place.
  s.editor.ReplaceLine(1, {"500", "Edited", "1", "", "", ""});
  // "<" takes both lines of 500 and the orphan's; the leader line stays.
  s.editor.RemoveSelected({1, 2}, 0);
  EXPECT_EQ(s.editor.Sheet().items, (std::vector<std::string>{" 245  Title statement"}));
  const int orphan = Sheets::Position(s.editor.Others(), " 999  ");
  ASSERT_GE(orphan, 0);
  // ">" puts the orphan back with its values.
  s.editor.AddSelected({orphan}, 0);
  ASSERT_TRUE(s.editor.Save());
  EXPECT_EQ(Sheets::OnDisk(1, fmt21::kLine),
            (std::vector<std::string>{"^1245^2Title", "^13000^2Leader kept", "^1999^2Orphan^31^4a@b"}));
}

TEST(WorksheetEditor, LineEditChangesTheFirstLineOfItsKeyInPlace) {
  Sheets s(kEdges);
  testkit::ScriptedPrompts prompts;
  s.OpenOn("EDGES");
  s.editor.ReplaceLine(1, {"500", "Edited", "1", "x@y", "help@", "@isbncheck"});
  EXPECT_TRUE(s.editor.Modified());
  ASSERT_TRUE(s.editor.Save());
  EXPECT_EQ(Sheets::OnDisk(1, fmt21::kLine),
            (std::vector<std::string>{"^1245^2Title", "^1500^2Edited^31^4x@y^5help@^6@isbncheck", "^13000^2Leader kept",
                                      "^1500^2Second note", "^1999^2Orphan^31^4a@b"}));
  EXPECT_FALSE(s.editor.Modified());
}

TEST(WorksheetEditor, AddingSelectedKeepsTheTopAndSelectsTheNextField) {
  Sheets s;
  testkit::ScriptedPrompts prompts;
  s.OpenOn("BRIEF");
  ASSERT_EQ(s.editor.Others().items.size(), 8u);
  // 005 and 008BK at positions 1 and 2.
  s.editor.AddSelected({2, 1}, 1);
  EXPECT_EQ(s.editor.Others().items.size(), 6u);
  EXPECT_EQ(s.editor.Others().top, 1);
  EXPECT_EQ(s.editor.Others().items[static_cast<std::size_t>(s.editor.Others().selected)], " 020  ISBN");
  EXPECT_EQ(s.editor.Sheet().selected, 0);
  // The last item moved: the selection is cut to the new end.
  const int last = static_cast<int>(s.editor.Others().items.size()) - 1;
  s.editor.AddSelected({last}, 0);
  EXPECT_EQ(s.editor.Others().selected, last - 1);
  ASSERT_TRUE(s.editor.Save());
  EXPECT_EQ(Sheets::KeysOnDisk(3), (std::vector<std::string>{"245", "500", "005", "008BK", "990"}));
  // A field added without a label takes the definition's name.
  EXPECT_EQ(SubfieldText(Sheets::OnDisk(3, fmt21::kLine)[3], '2'), "Fixed-length data (books)");
}

TEST(WorksheetEditor, RemovingSelectedKeepsTheTopAndShowsTheOtherTypeCodesAgain) {
  Sheets s;
  testkit::ScriptedPrompts prompts;
  s.OpenOn("BRIEF");
  s.editor.AddAll();
  EXPECT_EQ(Sheets::Position(s.editor.Others(), " 008MU  Fixed-length data (music)"), -1);
  const int books = Sheets::Position(s.editor.Sheet(), " 008BK  Fixed-length data (books)");
  ASSERT_GE(books, 0);
  s.editor.RemoveSelected({books}, 1);
  EXPECT_EQ(s.editor.Others().items,
            (std::vector<std::string>{" 008BK  Fixed-length data (books)", " 008MU  Fixed-length data (music)"}));
  EXPECT_EQ(s.editor.Sheet().top, 1);
  EXPECT_EQ(s.editor.Sheet().selected, books);
  // "<<" empties the worksheet.
  s.editor.RemoveAll();
  EXPECT_TRUE(s.editor.Sheet().items.empty());
  EXPECT_EQ(s.editor.Others().items.size(), 10u);
}

// ">>" adds only what the worksheet lacks, and no second type code of a fixed-length field.
TEST(WorksheetEditor, AddingAllSkipsWhatIsThereAndOtherTypeCodes) {
  struct Case {
    const char* sheet;
    const char* hidden;
    const char* added;
  } cases[] = {{"BRIEF", " 008MU  Fixed-length data (music)", "008BK"},
               {"MUSIC", " 008BK  Fixed-length data (books)", "008MU"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sheet);
    Sheets s;
    testkit::ScriptedPrompts prompts;
    s.OpenOn(c.sheet);
    s.editor.AddAll();
    EXPECT_TRUE(s.editor.Others().items.empty());
    EXPECT_EQ(Sheets::Position(s.editor.Sheet(), c.hidden), -1);
    ASSERT_TRUE(s.editor.Save());
    const int mfn = s.editor.CurrentMfn();
    const std::vector<std::string> keys = Sheets::KeysOnDisk(mfn);
    for (const char* key : {"001", "005", "020", "041", "245", "500", "650", "990"})
      EXPECT_EQ(Count(keys, key), 1) << key;
    EXPECT_EQ(Count(keys, c.added), 1);
    EXPECT_EQ(keys.size(), 9u);
  }
}

TEST(WorksheetEditor, RemovingAllKeepsLeaderLinesAndASheetWithoutShownLinesIsNotSaved) {
  Sheets s(kEdges);
  testkit::ScriptedPrompts prompts;
  s.OpenOn("EDGES");
  s.editor.RemoveAll();
  prompts.ExpectMessage("E126");
  EXPECT_FALSE(s.editor.Save());
  EXPECT_TRUE(prompts.AllConsumed());
  EXPECT_EQ(Sheets::OnDisk(1, fmt21::kLine).size(), 5u);
  // Added again, the worksheet saves; the leader line went through untouched.
  s.editor.AddSelected({0}, 0);
  ASSERT_TRUE(s.editor.Save());
  EXPECT_EQ(Sheets::KeysOnDisk(1), (std::vector<std::string>{"3000", "001"}));
}

// The selection condition is checked as the worksheet chooser runs it: inside its "if".
TEST(WorksheetEditor, SelectionConditionCheckedAsTheChooserRunsIt) {
  struct Case {
    const char* condition;
    bool accepted;
  } cases[] = {{"v1006='a'", true},
               {"v245^a:'Moby' or p(v500)", true},
               {"v1006='a' and", false},
               // Runs as a format of its own, not as a condition.
               {"v245,v500", false},
               // Fails on its own, but the chooser's "if" runs it.
               {"v1006='a') then 'OK' else 'OK' fi, if (1=1", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.condition);
    Sheets s;
    testkit::ScriptedPrompts prompts;
    s.OpenOn("BRIEF");
    s.editor.SetText(Fmt21Editor::kCondition, c.condition);
    if (!c.accepted) prompts.ExpectMessage(Fmt21Editor::kConditionRefused);
    EXPECT_EQ(s.editor.Save(), c.accepted);
    EXPECT_TRUE(prompts.AllConsumed());
    const std::vector<std::string> stored = Sheets::OnDisk(3, fmt21::kCondition);
    if (c.accepted) {
      EXPECT_EQ(stored, std::vector<std::string>{c.condition});
    } else {
      // Taken out of the worksheet, which stays modified and unsaved.
      EXPECT_TRUE(stored.empty());
      EXPECT_EQ(s.editor.TextOf(Fmt21Editor::kCondition), "");
      EXPECT_TRUE(s.editor.Modified());
      ASSERT_FALSE(prompts.MessageTypes().empty());
      EXPECT_EQ(prompts.MessageTypes().back() & platform::MB_ICONSTOP, static_cast<unsigned>(platform::MB_ICONSTOP));
    }
  }
}

TEST(WorksheetEditor, TextsAndTabsAreStored) {
  Sheets s;
  testkit::ScriptedPrompts prompts;
  s.OpenOn("BRIEF");
  s.editor.SetText(Fmt21Editor::kValidation, "if p(v245) then '' else 'No title' fi");
  s.editor.SetText(Fmt21Editor::kEndProc, "'d500|'");
  Fmt21Editor::Tabs tabs{};
  tabs[0] = {"Title", "245"};
  tabs[1] = {"", "500"};
  tabs[2] = {"Notes", "500-599,650"};
  s.editor.SetTabs(tabs);
  ASSERT_TRUE(s.editor.Save());
  EXPECT_EQ(Sheets::OnDisk(3, fmt21::kValidation), std::vector<std::string>{"if p(v245) then '' else 'No title' fi"});
  EXPECT_EQ(Sheets::OnDisk(3, fmt21::kEndProc), std::vector<std::string>{"'d500|'"});
  EXPECT_EQ(Sheets::OnDisk(3, fmt21::kStartProc), std::vector<std::string>{"@addnote"});
  EXPECT_EQ(Sheets::OnDisk(3, fmt21::kTabCount), std::vector<std::string>{"2"});
  EXPECT_EQ(Sheets::OnDisk(3, fmt21::kTab), (std::vector<std::string>{"^tTitle^r245", "^tNotes^r500-599,650"}));
  // Loaded again, the stored tabs come first.
  s.editor.Open();
  ASSERT_TRUE(s.editor.Load(1));
  EXPECT_EQ(s.editor.GetTabs()[1].caption, "Notes");
  EXPECT_TRUE(s.editor.GetTabs()[2].caption.empty());
}

TEST(WorksheetEditor, NewWorksheetIsSavedUnderTheNextMfnAndStaysLoadedAndSelected) {
  Sheets s;
  testkit::ScriptedPrompts prompts;
  s.OpenOn("MUSIC");
  ASSERT_TRUE(s.editor.PrepareNew());
  EXPECT_EQ(s.editor.NamesNotAllowed(), (std::vector<std::string>{"BOOKS", "BRIEF", "MUSIC", ""}));
  s.editor.StartNew("Short");
  EXPECT_TRUE(s.editor.NewWorksheet());
  EXPECT_TRUE(s.editor.Modified());
  EXPECT_FALSE(s.editor.DeleteEnabled());
  EXPECT_TRUE(s.editor.Sheet().items.empty());
  EXPECT_EQ(s.editor.Others().items.size(), 10u);
  EXPECT_EQ(s.editor.TextOf(Fmt21Editor::kCondition), "");
  EXPECT_TRUE(s.editor.GetTabs()[0].caption.empty());
  prompts.ExpectMessage("E126");
  EXPECT_FALSE(s.editor.Save());
  EXPECT_EQ(Sheets::LastMfn(), 3);

  s.editor.AddSelected({6}, 0);  // 245
  ASSERT_TRUE(s.editor.Save());
  EXPECT_EQ(Sheets::LastMfn(), 4);
  EXPECT_EQ(Sheets::OnDisk(4, fmt21::kName), std::vector<std::string>{"Short"});
  EXPECT_EQ(Sheets::KeysOnDisk(4), std::vector<std::string>{"245"});
  EXPECT_FALSE(s.editor.NewWorksheet());
  EXPECT_FALSE(s.editor.Modified());
  EXPECT_EQ(s.editor.CurrentMfn(), 4);
  EXPECT_EQ(s.editor.Names()[static_cast<std::size_t>(s.editor.ListPosition())], "Short");
  EXPECT_TRUE(s.editor.DeleteEnabled());
  EXPECT_EQ(s.editor.Sheet().items, std::vector<std::string>{" 245  Title statement"});
  // The loaded worksheet is the one written: a change is saved into it, not into a new record.
  s.editor.SetText(Fmt21Editor::kEndProc, "'d500|'");
  ASSERT_TRUE(s.editor.Save());
  EXPECT_EQ(Sheets::LastMfn(), 4);
  EXPECT_EQ(Sheets::OnDisk(4, fmt21::kEndProc), std::vector<std::string>{"'d500|'"});
}

TEST(WorksheetEditor, DeletingMarksTheRecordAndTheLastDeletionLeavesOnlyNew) {
  Sheets s;
  testkit::ScriptedPrompts prompts;
  s.OpenOn("BOOKS");
  prompts.ExpectMessage("E120", platform::IDNO);
  s.editor.Delete();
  EXPECT_EQ(s.editor.Names().size(), 3u);
  for (int left = 2; left >= 0; --left) {
    prompts.ExpectMessage("E120", platform::IDYES);
    s.editor.Delete();
    EXPECT_EQ(s.editor.Names().size(), static_cast<std::size_t>(left));
  }
  EXPECT_TRUE(prompts.AllConsumed());
  for (int mfn = 1; mfn <= 3; ++mfn) {
    int status = 0;
    Sheets::OnDisk(mfn, fmt21::kName, &status);
    EXPECT_EQ(status, tyxo::kDeleted);
  }
  EXPECT_TRUE(s.editor.Sheet().items.empty());
  EXPECT_TRUE(s.editor.Others().items.empty());
  EXPECT_FALSE(s.editor.LinesEnabled());
  EXPECT_FALSE(s.editor.DeleteEnabled());
  EXPECT_EQ(s.editor.ListPosition(), -1);
  // The next opening finds nothing but deleted records and starts the database again.
  s.editor.Open();
  EXPECT_EQ(Sheets::LastMfn(), 0);
  s.editor.StartNew("ONE");
  s.editor.AddSelected({0}, 0);
  ASSERT_TRUE(s.editor.Save());
  EXPECT_EQ(s.editor.CurrentMfn(), 1);
}

// The worksheet database is created only where there is none, and started again only when all
// its records are deleted; worksheets that cannot be read now are never thrown away.
TEST(WorksheetEditor, EmptyListCreatesTheDatabaseOnlyWhenNothingLiveIsLost) {
  {
    Sheets s(nullptr);
    testkit::ScriptedPrompts prompts;
    s.editor.Open();
    EXPECT_TRUE(s.cat.HostExists(std::string(fmt_fixture::kFmtHost) + ".mst"));
    EXPECT_EQ(Sheets::LastMfn(), 0);
    EXPECT_FALSE(s.editor.LinesEnabled());
  }
  {
    Sheets s("200 GONE\n201 ^1245\n%deleted\n\n200 ALSO GONE\n201 ^1500\n%deleted\n");
    testkit::ScriptedPrompts prompts;
    s.editor.Open();
    EXPECT_EQ(Sheets::LastMfn(), 0);
  }
  {
    Sheets s("200 GONE\n201 ^1245\n%deleted\n\n200 IN USE\n201 ^1500\n");
    CTyxoDatabase other;
    other.Open(fmt_fixture::kFmtPath);
    ASSERT_EQ(other.Read(2, true), tyxo::kOk);
    testkit::ScriptedPrompts prompts;
    prompts.ExpectMessage("E67");
    s.editor.Open();
    EXPECT_TRUE(prompts.AllConsumed());
    EXPECT_TRUE(s.editor.Names().empty());
    EXPECT_FALSE(s.editor.LinesEnabled());
    other.UnlockRecord();
    other.Close();
    EXPECT_EQ(Sheets::LastMfn(), 2);
    EXPECT_EQ(Sheets::OnDisk(2, fmt21::kName), std::vector<std::string>{"IN USE"});
  }
  {
    Sheets s("200 DAMAGED\n201 ^1245\n");
    ASSERT_TRUE(s.cat.tmp.Damage(std::string(fmt_fixture::kFmtHost) + ".mst", "DAMAGED"));
    testkit::ScriptedPrompts prompts;
    prompts.ExpectMessage("E67");
    s.editor.Open();
    EXPECT_TRUE(prompts.AllConsumed());
    EXPECT_EQ(Sheets::LastMfn(), 1);
  }
}

TEST(WorksheetEditor, ChoosingAnotherWorksheetAsksToSaveTheModifiedOne) {
  struct Case {
    int button;
    bool moves;
    std::size_t briefLines;
  } cases[] = {{CSaveRecordDlg::kCancel, false, 2}, {CSaveRecordDlg::kNo, true, 2}, {CSaveRecordDlg::kYes, true, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Sheets s;
    testkit::ScriptedPrompts prompts;
    s.OpenOn("BRIEF");
    s.editor.AddSelected({0}, 0);
    prompts.ExpectDialog("CSaveRecordDlg", fixture::AnswerSavePrompt(c.button));
    EXPECT_EQ(s.editor.Choose(2), c.moves);
    EXPECT_TRUE(prompts.AllConsumed());
    EXPECT_EQ(s.editor.Names()[static_cast<std::size_t>(s.editor.ListPosition())], c.moves ? "MUSIC" : "BRIEF");
    EXPECT_EQ(s.editor.Modified(), !c.moves);
    EXPECT_EQ(Sheets::OnDisk(3, fmt21::kLine).size(), c.briefLines);
  }
}

// A new worksheet saved from the prompt of a change of worksheet moves the names; the worksheet
// chosen is still the one loaded.
TEST(WorksheetEditor, ChoiceAfterSavingANewWorksheetFromThePromptLoadsTheWorksheetChosen) {
  Sheets s;
  testkit::ScriptedPrompts prompts;
  s.OpenOn("BOOKS");
  s.editor.StartNew("ALPHA");
  s.editor.AddSelected({0}, 0);
  prompts.ExpectDialog("CSaveRecordDlg", fixture::AnswerSavePrompt(CSaveRecordDlg::kYes));
  ASSERT_TRUE(s.editor.Choose(1));  // BRIEF
  EXPECT_EQ(s.editor.Names(), (std::vector<std::string>{"ALPHA", "BOOKS", "BRIEF", "MUSIC"}));
  EXPECT_EQ(s.editor.Names()[static_cast<std::size_t>(s.editor.ListPosition())], "BRIEF");
  EXPECT_EQ(s.editor.CurrentMfn(), 3);
  EXPECT_EQ(Sheets::OnDisk(4, fmt21::kName), std::vector<std::string>{"ALPHA"});
}

TEST(WorksheetEditor, OkAsksToSaveAndStaysWhenTheSaveFails) {
  Sheets s;
  testkit::ScriptedPrompts prompts;
  s.OpenOn("BRIEF");
  s.editor.RemoveAll();
  prompts.ExpectDialog("CSaveRecordDlg", fixture::AnswerSavePrompt(CSaveRecordDlg::kCancel));
  EXPECT_FALSE(s.editor.Ok());
  prompts.ExpectDialog("CSaveRecordDlg", fixture::AnswerSavePrompt(CSaveRecordDlg::kYes));
  prompts.ExpectMessage("E126");
  EXPECT_FALSE(s.editor.Ok());
  prompts.ExpectDialog("CSaveRecordDlg", fixture::AnswerSavePrompt(CSaveRecordDlg::kNo));
  EXPECT_TRUE(s.editor.Ok());
  EXPECT_TRUE(prompts.AllConsumed());
  EXPECT_EQ(Sheets::OnDisk(3, fmt21::kLine).size(), 2u);
}

TEST(WorksheetEditor, AWriteTheEngineRefusesIsReportedAndKeepsTheChanges) {
  Sheets s;
  testkit::ScriptedPrompts prompts;
  s.OpenOn("BRIEF");
  s.editor.AddSelected({0}, 0);
  CTyxoDatabase other;
  other.Open(fmt_fixture::kFmtPath);
  ASSERT_EQ(other.Read(3, true), tyxo::kOk);
  prompts.ExpectMessage("E68 " + std::to_string(tyxo::kLocked));
  EXPECT_FALSE(s.editor.Save());
  EXPECT_TRUE(s.editor.Modified());
  // A deletion refused leaves the worksheet as it was, not marked deleted.
  prompts.ExpectMessage("E120", platform::IDYES);
  prompts.ExpectMessage("E68");
  s.editor.Delete();
  EXPECT_EQ(s.editor.Names().size(), 3u);
  other.UnlockRecord();
  other.Close();
  ASSERT_TRUE(s.editor.Save());
  int status = 0;
  EXPECT_EQ(Sheets::OnDisk(3, fmt21::kLine, &status).size(), 3u);
  EXPECT_EQ(status, tyxo::kOk);
  EXPECT_TRUE(prompts.AllConsumed());
}
