// The leader panel on a catalogue built in a temporary folder with a linked code table: what
// each position's list holds and selects (the stored value matched in lower case, every entry of
// the code table, no code table at all), LDR=9999, a deleted record, and the list's choice
// written into the record.
#include <gtest/gtest.h>

#include "catalog_fixture.h"
#include "panel_fixture.h"
#include "editor/leader_panel.h"
#include "editor/mfn_edit.h"
#include "editor/record_form.h"
#include "editor/sorted_combo.h"
#include "platform/prompts.h"

using fixture::Catalog;
using fixture::Choose;
using fixture::Items;
using fixture::CellBack;
using fixture::Occurrences;

namespace {

const std::vector<std::string> kLeader06Entries = {"a - Language material", "A - Capital code", "c - Notated music",
                                                   "t - Manuscript language material"};

}  // namespace

// Leader 06 lists the code table's entries in the order found; the stored value selects the
// entry of its lower-case code, never the capital one; a value of two characters selects none.
TEST(LeaderPanel, StoredValueMatchedInLowerCase) {
  Catalog cat;
  testkit::ScriptedPrompts prompts;
  fixture::LinkCodeTable(cat, "CODES", "codes", fixture::kLeader06Codes);
  CRecordSession& s = cat.OpenSession();
  struct Case {
    const char* stored;
    const char* selected;
    const char* label;
  };
  const Case cases[] = {
      {"a", "a - Language material", "a"},
      {"A", "a - Language material", "a"},
      {"t", "t - Manuscript language material", "t"},
      {"ab", "", ""},
      {"z", "", ""},
  };
  for (const Case& c : cases) {
    s.Database().ReplaceOccurrence(1006, 1, c.stored);
    const leader_panel::Contents contents = leader_panel::Build(s);
    EXPECT_TRUE(contents.enabled);
    const leader_panel::Position& p = contents.positions[1];
    EXPECT_EQ(p.entries, kLeader06Entries) << c.stored;
    EXPECT_EQ(p.selected, c.selected) << c.stored;
    EXPECT_EQ(p.label, c.label) << c.stored;
  }
  // Positions without a definition search nothing.
  for (size_t i : {0u, 2u, 3u, 4u}) EXPECT_TRUE(leader_panel::Build(s).positions[i].entries.empty());
}

// A code table of 150 codes gives 150 entries; with no linked database of the table's key there
// is no code table and no entries.
TEST(LeaderPanel, EveryEntryOrNoCodeTable) {
  Catalog cat;
  testkit::ScriptedPrompts prompts;
  std::string many;
  for (int i = 1; i <= 150; ++i) many += "1 LDR06\n2 c" + std::to_string(i) + "\n3 Code " + std::to_string(i) + "\n\n";
  fixture::LinkCodeTable(cat, "OTHER", "other", fixture::kLeader06Codes);
  CRecordSession& unlinked = cat.OpenSession();
  EXPECT_TRUE(leader_panel::Build(unlinked).positions[1].entries.empty());

  fixture::LinkCodeTable(cat, "CODES", "many", many);
  CRecordSession& s = cat.OpenSession();
  const std::vector<std::string> entries = leader_panel::Build(s).positions[1].entries;
  ASSERT_EQ(entries.size(), 150u);
  EXPECT_EQ(entries.front(), "c1 - Code 1");
  EXPECT_EQ(entries.back(), "c150 - Code 150");
}

// Two leader-position definitions with one key: the first in MFN order names the code table.
TEST(LeaderPanel, FirstLeaderPositionDefinitionOfAKey) {
  Catalog cat(fixture::kRecords, false);
  testkit::ScriptedPrompts prompts;
  fixture::MakeDatabase(cat.tmp, "c/cat/biblio/quorvel/fdt21",
                        std::string(fixture::kFdt21) +
                            "\n001 1010\n002 Another use of the key\n005 0\n006 0\n020 1\n"
                            "100 ^nOther^o1^r0^l1^w3^xSECOND^kLDR06^fv3\n");
  fixture::MakeDatabase(cat.tmp, "c/cat/biblio/quorvel/fmt21", fixture::kFmt21);
  fixture::MakeDatabase(cat.tmp, "c/cat/biblio/quorvel/pft21", fixture::kPft21);
  fixture::LinkCodeTable(cat, "SECOND", "second", "1 LDR06\n2 x\n3 From the second table\n");
  fixture::LinkCodeTable(cat, "CODES", "codes", fixture::kLeader06Codes);
  CRecordSession& s = cat.OpenSession();
  EXPECT_EQ(leader_panel::Build(s).positions[1].entries, kLeader06Entries);
}

// The form: sorted lists with the blank item, the selection and the label cell; choosing an
// item writes its code into the record, the blank item a blank, and marks the record modified.
TEST(LeaderPanel, FormListsAndTheirChoice) {
  Catalog cat;
  testkit::ScriptedPrompts prompts;
  fixture::LinkCodeTable(cat, "CODES", "codes", fixture::kLeader06Codes);
  CQuorvelView* view = cat.Open();
  ASSERT_NE(view, nullptr);
  CRecordForm& form = view->Form();
  CSortedCombo& list06 = *form.LeaderList(1);
  EXPECT_EQ(Items(list06), (std::vector<std::string>{" ", "A - Capital code", "a - Language material",
                                                      "c - Notated music", "t - Manuscript language material"}));
  EXPECT_EQ(list06.WindowText(), "a - Language material");
  EXPECT_TRUE(list06.isEnabled());
  EXPECT_EQ(form.LeaderLabel(1)->TextMatrix(0, 1), "a");
  EXPECT_EQ(CellBack(*form.LeaderLabel(1), 0, 1), 0xFFFFFFu);
  for (int i : {0, 2, 3, 4}) {
    EXPECT_EQ(Items(*form.LeaderList(i)), (std::vector<std::string>{" "}));
    EXPECT_TRUE(form.LeaderList(i)->isEnabled());
  }

  Choose(list06, "c - Notated music");
  view->OnSelchangeLeader06();
  EXPECT_EQ(Occurrences(view->Session().Database(), 1006), (std::vector<std::string>{"c"}));
  EXPECT_EQ(form.LeaderLabel(1)->TextMatrix(0, 1), "c");
  EXPECT_TRUE(view->Session().Modified());
  EXPECT_EQ(form.MfnBox()->BackColor(), 0xE9ECFFu);

  Choose(list06, " ");
  view->OnSelchangeLeader06();
  EXPECT_EQ(Occurrences(view->Session().Database(), 1006), (std::vector<std::string>{" "}));
  EXPECT_EQ(form.LeaderLabel(1)->TextMatrix(0, 1), " ");
}

// LDR=9999: every list disabled and holding the blank item alone, label cells empty and grey.
TEST(LeaderPanel, NoLeaderFields) {
  Catalog cat;
  testkit::ScriptedPrompts prompts;
  fixture::LinkCodeTable(cat, "CODES", "codes", fixture::kLeader06Codes);
  DbProfile().LDR = 9999;
  CQuorvelView* view = cat.Open();
  ASSERT_NE(view, nullptr);
  for (int i = 0; i < 5; ++i) {
    EXPECT_FALSE(view->Form().LeaderList(i)->isEnabled()) << i;
    EXPECT_EQ(Items(*view->Form().LeaderList(i)), (std::vector<std::string>{" "})) << i;
    EXPECT_EQ(view->Form().LeaderLabel(i)->TextMatrix(0, 1), "") << i;
    EXPECT_EQ(CellBack(*view->Form().LeaderLabel(i), 0, 1), 0xE6E6E6u) << i;
  }
}

// A deleted record keeps its leader values visible in disabled lists on grey; the next record
// that is not deleted enables them on white again.
TEST(LeaderPanel, DeletedRecord) {
  Catalog cat;
  testkit::ScriptedPrompts prompts;
  fixture::LinkCodeTable(cat, "CODES", "codes", fixture::kLeader06Codes);
  CQuorvelView* view = cat.Open();
  ASSERT_NE(view, nullptr);
  view->Session().GoToRecord(3);
  ASSERT_TRUE(view->Session().Deleted());
  CSortedCombo& list06 = *view->Form().LeaderList(1);
  EXPECT_FALSE(list06.isEnabled());
  EXPECT_EQ(list06.WindowText(), "a - Language material");
  EXPECT_EQ(view->Form().LeaderLabel(1)->TextMatrix(0, 1), "a");
  EXPECT_EQ(CellBack(*view->Form().LeaderLabel(1), 0, 1), 0xE6E6E6u);

  view->Session().GoToRecord(2);
  EXPECT_TRUE(list06.isEnabled());
  EXPECT_EQ(list06.WindowText(), "c - Notated music");
  EXPECT_EQ(CellBack(*view->Form().LeaderLabel(1), 0, 1), 0xFFFFFFu);
}
