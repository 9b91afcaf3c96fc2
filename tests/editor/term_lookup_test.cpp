/*
 * Exercises paged lookup in an index, first on the lookup object and then through the dialog that
 * shows its rows. Each test builds a small database on disk, names the source, opens it and
 * searches, because the page is filled by a search and then replaced by each step to the next
 * page. Rows carry a display text, the raw field value and the record number, and the tests check
 * all three. The dialog adds a remembered row, from which its result is taken.
 */
#include "editor/term_lookup.h"

#include <gtest/gtest.h>

#include "catalog_fixture.h"
#include "editor/term_lookup_dlg.h"
#include "engine/tyxo.h"
#include "ui/msflexgrid.h"

namespace {

// A lookup database of names (field 100) indexed as "AU_" + the name's $a, built in the
// temporary folder as C:\look\names.
std::string Name(const std::string& a, int i) { return "100 1#^a" + a + "^d" + std::to_string(1900 + i) + "\n\n"; }

// The order matters: the two .fst lines define which keys are extracted, so they must be in place
// before reindexing builds the terms. Field 100 goes under AU_ and field 245 under TI_.
void MakeNames(const testkit::TempFolder& tmp, const std::string& records) {
  fixture::MakeDatabase(tmp, "c/look/names", records);
  tmp.Write("c/look/names.fst", "1 0 |AU_|v100^a\n2 0 |TI_|v245^a");
  fixture::Tyxo({"reindex", tmp.Path() + "/c/look/names"});
}

std::vector<std::string> Displays(const TermLookup& lookup) {
  std::vector<std::string> out;
  for (const TermRow& row : lookup.Page()) out.push_back(row.display);
  return out;
}

TEST(TermLookup, ExactlyOnePageUnderTheFirstTermThenTheNextTerm) {
  testkit::TempFolder tmp;
  std::string records;
  for (int i = 0; i < 25; ++i) records += Name("Alpha", i);
  for (int i = 0; i < 3; ++i) records += Name("Beta", i);
  MakeNames(tmp, records);
  TermLookup lookup;
  lookup.SetSource("C:\\look\\names.MST", "v100", "AU_");
  lookup.Open();
  ASSERT_TRUE(lookup.Search(""));
  // The 25 Alpha postings fill the page exactly, so the next page has to start at Beta without
  // repeating or skipping a row. Dates follow creation order: record 25 was made with i = 24 and
  // shows 1924.
  ASSERT_EQ(lookup.Page().size(), 25u);
  EXPECT_EQ(lookup.Page().front().display, "Alpha, 1900");
  EXPECT_EQ(lookup.Page().back().display, "Alpha, 1924");
  EXPECT_EQ(lookup.Page().back().value, "1#^aAlpha^d1924");
  EXPECT_EQ(lookup.Page().back().mfn, 25);
  ASSERT_TRUE(lookup.NextPage());
  EXPECT_EQ(Displays(lookup), (std::vector<std::string>{"Beta, 1900", "Beta, 1901", "Beta, 1902"}));
  // A page that was not full has no next one.
  EXPECT_FALSE(lookup.NextPage());
  EXPECT_TRUE(lookup.Page().empty());
}

TEST(TermLookup, ATermWithMorePostingsThanAPageGoesOnOnTheNextPage) {
  testkit::TempFolder tmp;
  std::string records;
  for (int i = 0; i < 40; ++i) records += Name("Gamma", i);
  records += Name("Hotel", 0);
  MakeNames(tmp, records);
  TermLookup lookup;
  lookup.SetSource("C:\\look\\names.MST", "v100", "AU_");
  lookup.Open();
  // A lower-case "g" reaches Gamma, so the search does not depend on the case typed.
  ASSERT_TRUE(lookup.Search("g"));
  ASSERT_EQ(lookup.Page().size(), 25u);
  ASSERT_TRUE(lookup.NextPage());
  // 40 Gamma postings less the 25 already shown leave 15, at indexes 0 to 14; Hotel follows at
  // index 15 on the same page.
  ASSERT_EQ(lookup.Page().size(), 16u);
  EXPECT_EQ(lookup.Page().front().display, "Gamma, 1925");
  EXPECT_EQ(lookup.Page()[14].display, "Gamma, 1939");
  EXPECT_EQ(lookup.Page()[15].display, "Hotel, 1900");
}

TEST(TermLookup, TheKeyIsCutToTheEngines30BytesAndConvertedToTheDatabaseCodePage) {
  testkit::TempFolder tmp;
  // Names just below and just above the key that a cut to 30 bytes gives.
  MakeNames(tmp, Name("Abcdefghijklmnopqrstuvwxy0", 0) + Name("Abcdefghijklmnopqrstuvwxz", 1) + Name("\xC3\x89lan, Marie", 2));
  TermLookup lookup;
  lookup.SetSource("C:\\look\\names.MST", "v100", "AU_");
  lookup.Open();
  const std::string typed40 = "Abcdefghijklmnopqrstuvwxy0123456789abcd";
  ASSERT_EQ(typed40.size() + 3, 42u);
  ASSERT_TRUE(lookup.Search(typed40));
  // The prefix counts towards the limit: 3 bytes of AU_ plus 25 letters leave room for just "01"
  // of the typed digits.
  EXPECT_EQ(lookup.SeekKey(), "AU_Abcdefghijklmnopqrstuvwxy01");
  ASSERT_FALSE(lookup.Page().empty());
  // The cut key sorts after the 30-byte term, which is therefore not listed.
  EXPECT_EQ(lookup.Page().front().display, "Abcdefghijklmnopqrstuvwxz, 1901");

  // "é" typed (Windows-1252) finds the name stored with its accent.
  ASSERT_TRUE(lookup.Search("\xE9la"));
  // The listing runs from the key to the end of the prefix, and the accented name is the last AU_
  // term, hence a single row.
  ASSERT_EQ(lookup.Page().size(), 1u);
  EXPECT_EQ(lookup.Page()[0].value, "1#^a\xC9lan, Marie^d1902");
}

TEST(TermLookup, NoTermsUnderThePrefixAndAFieldTheRecordLacks) {
  testkit::TempFolder tmp;
  MakeNames(tmp, Name("Alpha", 0) + "245 10^aA title\n\n");
  TermLookup lookup;
  lookup.SetSource("C:\\look\\names.MST", "v100", "B");
  lookup.Open();
  // Finding nothing is still a successful search. B sorts between the AU_ and TI_ keys, so a later
  // term exists but lacks the prefix; ZZZ sorts after every key.
  EXPECT_TRUE(lookup.Search(""));
  EXPECT_TRUE(lookup.Page().empty());
  lookup.SetSource("C:\\look\\names.MST", "v100", "ZZZ");
  lookup.Open();
  EXPECT_TRUE(lookup.Search(""));
  EXPECT_TRUE(lookup.Page().empty());

  // The title's record has no 100: an empty value and what the format gives.
  lookup.SetSource("C:\\look\\names.MST", "v100", "TI_");
  lookup.Open();
  ASSERT_TRUE(lookup.Search(""));
  ASSERT_EQ(lookup.Page().size(), 1u);
  EXPECT_EQ(lookup.Page()[0].mfn, 2);
  EXPECT_EQ(lookup.Page()[0].value, "");
  EXPECT_EQ(lookup.Page()[0].display, "");
}

TEST(TermLookup, ADatabaseWithoutInvertedFileCannotBePositioned) {
  testkit::TempFolder tmp;
  fixture::MakeDatabase(tmp, "c/look/bare", Name("Alpha", 0));
  TermLookup lookup;
  lookup.SetSource("C:\\look\\bare.MST", "v100", "");
  lookup.Open();
  // Unlike a prefix without terms, which returns true with an empty page, a missing index makes
  // the search itself fail.
  EXPECT_FALSE(lookup.Search(""));
  EXPECT_TRUE(lookup.Page().empty());
}

TEST(TermLookup, TheEngineSpaceIsGivenBackOnClose) {
  testkit::TempFolder tmp;
  MakeNames(tmp, Name("Alpha", 0));
  TermLookup lookup;
  lookup.SetSource("C:\\look\\names.MST", "v100", "AU_");
  lookup.Open();
  // Copied before closing, since Close resets the lookup's own number to 0 and the old handle is
  // needed to prove that the engine no longer accepts it.
  const int space = lookup.Space();
  ASSERT_GT(space, 0);
  TyxoControl control;
  EXPECT_GE(TyxoReadControl(space, control), 0);
  lookup.Close();
  EXPECT_EQ(lookup.Space(), 0);
  EXPECT_EQ(TyxoReadControl(space, control), tyxo::kBadHandle);
}

// The dialog: opening searches the prefix alone and highlights the first row; a shorter next page
// leaves the remembered row beyond its end, and OK then returns nothing.
TEST(TermLookupDialog, OpeningPagingAndTheResult) {
  fixture::Catalog cat;
  std::string records;
  for (int i = 0; i < 30; ++i) records += Name("Delta", i);
  MakeNames(cat.tmp, records);
  testkit::ScriptedPrompts prompts;
  CTermLookupDlg dialog;
  dialog.SetSource("C:\\LOOK\\NAMES.MST", "v100", "AU_");
  dialog.InitDialog();
  EXPECT_EQ(dialog.windowTitle().toStdString(), "NAMES");
  EXPECT_EQ(dialog.Grid().TextMatrix(0, 0), "Delta, 1900");
  EXPECT_EQ(dialog.RememberedRow(), 0);
  EXPECT_EQ(fixture::CellBack(dialog.Grid(), 0, 0), 0xE9FFFFu);

  dialog.Grid().SetRow(20);
  // The click handler works on the grid's current row, so SetRow has to come first. The highlight
  // then leaves row 0.
  dialog.OnClickGrid();
  EXPECT_EQ(dialog.RememberedRow(), 20);
  EXPECT_EQ(dialog.GetResult(), "1#^aDelta^d1920");
  EXPECT_EQ(fixture::CellBack(dialog.Grid(), 0, 0), 0xFFFFFFu);

  dialog.OnNextPage();
  // Of 30 names, 25 were on the first page, so the second fills rows 0 to 4 and leaves row 5
  // blank. The remembered row stays 20, where there is now no value to return.
  EXPECT_EQ(dialog.Grid().TextMatrix(4, 0), "Delta, 1929");
  EXPECT_EQ(dialog.Grid().TextMatrix(5, 0), "");
  EXPECT_EQ(dialog.GetResult(), "");
  // A click on an empty row changes nothing.
  dialog.Grid().SetRow(7);
  dialog.OnClickGrid();
  EXPECT_EQ(dialog.RememberedRow(), 20);
}

TEST(TermLookupDialog, ADictionaryThatCannotBePositionedIsReportedAtTheOpening) {
  fixture::Catalog cat;
  fixture::MakeDatabase(cat.tmp, "c/look/bare", Name("Alpha", 0));
  testkit::ScriptedPrompts prompts;
  Messages().SetText(201, "The file could not be opened");
  // Text and expectation are set before InitDialog because the opening search runs inside it and
  // reports the failure at once.
  prompts.ExpectMessage("ERR_FILEINVERT The file could not be opened");
  CTermLookupDlg dialog;
  dialog.SetSource("C:\\LOOK\\BARE.MST", "v100", "");
  dialog.InitDialog();
  EXPECT_EQ(dialog.Grid().TextMatrix(0, 0), "");
  EXPECT_EQ(dialog.GetResult(), "");
}

}  // namespace
