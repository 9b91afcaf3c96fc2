#include "db/worksheet_loader.h"

#include <gtest/gtest.h>

#include "db/definition_space.h"
#include "definition_dbs.h"
#include "engine/format/format.h"
#include "engine/status.h"

using defs_test::LoaderFixture;
using defs_test::MakeDatabase;
using defs_test::SpaceCount;
using defs_test::TestRecord;

namespace {

struct WorksheetFixture : LoaderFixture {
  // The record shown: MFN 1 of a catalogue made with the engine. Conditions run on it through
  // the engine's format interpreter.
  tyxo::Record shown;
  int runs = 0;
  void SetUp() override {
    MakeDatabase(tmp.DriveC() + "/cat", "C:\\cat\\books", {{{{245, "^aMap of the town"}}}});
    DefinitionSpace space;
    ASSERT_TRUE(space.OpenMaster("C:\\cat\\books"));
    ASSERT_EQ(space.Read(1), 0);
    // The record is kept in the fixture because the space it was read through goes away at the end
    // of this function.
    shown = space.Current();
  }
  std::string Run(const std::string& format) {
    ++runs;
    auto compiled = tyxo::fmt::Compile(format);
    std::string out;
    // A format that does not compile gives an empty output, which is how a broken condition comes
    // to select nothing.
    if (compiled) tyxo::fmt::Run(*compiled, shown, {}, out);
    return out;
  }

  struct Chosen {
    bool found;
    std::string name, start, end, validation;
    std::vector<WorksheetEntry> rows;
    std::vector<WorksheetTab> tabs;
  };
  Chosen Find(std::string name, bool byName) {
    // The old texts and the stale row and tab are there to be overwritten: a search that finds
    // nothing must empty both lists but leave the name and the texts as they were.
    Chosen c{false, std::move(name), "old start", "old end", "old validation", {}, {{"stale", "stale"}}};
    c.rows.push_back({"stale", "", 0, "", "", ""});
    RecordFormatRunner run = [this](const std::string& f) { return Run(f); };
    c.found = FindWorksheet(run, c.rows, c.tabs, fmt, c.name, c.start, c.end, c.validation, byName);
    return c;
  }
};

// The checks further down show where these fields end up: 150 comes back as the validation, 151 as
// the start and 152 as the end. The line for tag 245 tells this sheet from one made by ByNameOnly,
// whose line is for tag 100.
TestRecord ByCondition(std::string name, std::string condition) {
  return {{{200, name}, {153, condition}, {150, "@CHECK"}, {151, "a900|x|"}, {152, "d900"}, {201, "^1245^2Title"}}};
}
TestRecord ByNameOnly(std::string name) { return {{{200, name}, {201, "^1100^2Author"}}}; }
TestRecord Deleted(TestRecord r) {
  r.deleted = true;
  return r;
}
TestRecord Nameless(std::string condition) { return {{{153, condition}, {201, "^1245"}}}; }

}  // namespace

TEST_F(WorksheetFixture, ConditionAgainstNameInBothOrders) {
  struct Case {
    const char* name;
    std::vector<TestRecord> sheets;
    std::string wanted;
    bool byName;
    std::string chosen;
  } cases[] = {
      {"condition first wins", {ByCondition("A", "v245 : 'Map'"), ByNameOnly("B")}, "B", false, "A"},
      {"name first wins", {ByNameOnly("B"), ByCondition("A", "v245 : 'Map'")}, "B", false, "B"},
      {"a false condition is passed over", {ByCondition("A", "v245 : 'Atlas'"), ByNameOnly("B")}, "B", false, "B"},
      {"by name, a true condition plays no part", {ByCondition("A", "v245 : 'Map'"), ByNameOnly("B")}, "B", true,
       "B"},
      {"by name, a false condition plays no part", {ByCondition("A", "v245 : 'Atlas'"), ByNameOnly("B")}, "A",
       true, "A"},
      {"a condition that does not compile selects nothing", {ByCondition("A", "v245 :"), ByNameOnly("B")}, "B",
       false, "B"},
      {"names match exactly", {ByNameOnly("b")}, "B", false, ""},
      {"deleted and nameless worksheets are skipped",
       {Deleted(ByCondition("A", "v245 : 'Map'")), Nameless("v245 : 'Map'"), ByNameOnly("B")}, "B", false, "B"},
      {"nothing chosen", {ByCondition("A", "v245 : 'Atlas'"), ByNameOnly("B")}, "C", false, ""},
  };
  for (const auto& c : cases) {
    MakeDatabase(quorvelHost(), fmt, c.sheets);
    // Counted after the database is made and before the search, so an equal count afterwards means
    // the search left no space open.
    size_t spaces = SpaceCount();
    Chosen got = Find(c.wanted, c.byName);
    EXPECT_EQ(SpaceCount(), spaces) << c.name;
    EXPECT_EQ(got.found, !c.chosen.empty()) << c.name;
    // With nothing chosen there are no rows, so the case ends here before rows[0] is touched.
    if (c.chosen.empty()) {
      EXPECT_EQ(got.name, c.wanted) << c.name;
      EXPECT_EQ(got.start, "old start") << c.name;
      EXPECT_TRUE(got.rows.empty() && got.tabs.empty()) << c.name;
      continue;
    }
    EXPECT_EQ(got.name, c.chosen) << c.name;
    ASSERT_EQ(got.rows.size(), 1u) << c.name;
    EXPECT_EQ(got.rows[0].tagKey, c.chosen == "A" ? "245" : "100") << c.name;
    if (c.chosen == "A") {
      EXPECT_EQ(got.validation, "@CHECK");
      EXPECT_EQ(got.start, "a900|x|");
      EXPECT_EQ(got.end, "d900");
    } else {
      // ByNameOnly has no fields 150 and 151, so the old texts must have been replaced by empty
      // ones.
      EXPECT_EQ(got.validation, "");
      EXPECT_EQ(got.start, "");
    }
  }
}

TEST_F(WorksheetFixture, LinesAndTabs) {
  TestRecord sheet{{{200, "Books"},
                    {201, "^1245^2Title^4@aA title^5Type @a"},
                    {201, "^1008BK^2Fixed^31"},
                    {160, "4"},
                    {161, "^tDescription^r001-299"},
                    {161, "^r500-599"},
                    {161, "^tSubjects"}}};
  // These lines have the tags 500 to 629; with the two above that makes 132 rows, the last one for
  // 629.
  for (int i = 0; i < 130; ++i) sheet.fields.push_back({201, "^1" + std::to_string(500 + i)});
  MakeDatabase(quorvelHost(), fmt, {sheet});
  Chosen got = Find("Books", false);
  ASSERT_TRUE(got.found);
  ASSERT_EQ(got.rows.size(), 132u) << "every line is taken";
  // An @ in ^4 is turned into the subfield mark ^, while the one in the help text from ^5 stays as
  // it is.
  EXPECT_EQ(got.rows[0].defaultContent, "^aA title");
  EXPECT_EQ(got.rows[0].help, "Type @a");
  EXPECT_EQ(got.rows[0].mandatory, 0);
  EXPECT_EQ(got.rows[1].tagKey, "008BK");
  // The line ends in ^31, which is subfield 3 with the value 1; the line before has no ^3 and
  // gives 0.
  EXPECT_EQ(got.rows[1].mandatory, 1);
  EXPECT_EQ(got.rows.back().tagKey, "629");
  // Field 160 sets the number of tabs: it says 4 with only three 161 fields, so the fourth tab is
  // there but blank.
  ASSERT_EQ(got.tabs.size(), 4u);
  EXPECT_EQ(got.tabs[0].caption, "Description");
  EXPECT_EQ(got.tabs[1].caption, "") << "a missing caption is empty, not left from before";
  EXPECT_EQ(got.tabs[1].ranges, "500-599");
  EXPECT_EQ(got.tabs[2].ranges, "");
  EXPECT_EQ(got.tabs[3].caption, "");
}


TEST_F(WorksheetFixture, AWorksheetThatCannotBeReadIsPassedOver) {
  // MFN 1 is deleted (its content is read and skipped), MFN 2 is damaged: the damaged read must
  // not be taken for the deleted worksheet still in the slot.
  MakeDatabase(quorvelHost(), fmt,
               {Deleted(ByCondition("A", "v245 : 'Map'")), {{{200, "X"}, {201, "^1500^2Damaged note"}}},
                ByNameOnly("B")});
  ASSERT_TRUE(tmp.Damage("c/cat/quorvel/fmt21.mst", "Damaged note"));
  {
    DefinitionSpace probe;
    ASSERT_TRUE(probe.OpenMaster(fmt));
    ASSERT_EQ(probe.Read(2), tyxo::kCorrupt);
  }
  for (bool byName : {false, true}) {
    Chosen got = Find(byName ? "A" : "B", byName);
    EXPECT_EQ(got.found, !byName) << byName;
    EXPECT_EQ(got.name, byName ? "A" : "B");
    if (!byName) {
      ASSERT_EQ(got.rows.size(), 1u);
      EXPECT_EQ(got.rows[0].tagKey, "100");
    } else {
      EXPECT_TRUE(got.rows.empty()) << "nothing of the deleted worksheet";
      EXPECT_EQ(got.start, "old start");
    }
  }
}

TEST_F(WorksheetFixture, AWorksheetLockedElsewhereIsStillUsed) {
  MakeDatabase(quorvelHost(), fmt, {ByCondition("A", "v245 : 'Map'"), ByNameOnly("B")});
  CTyxoDatabase holder;
  ASSERT_EQ(holder.Open(fmt), 1);
  ASSERT_EQ(holder.Read(1, true), 0);
  {
    DefinitionSpace probe;
    ASSERT_TRUE(probe.OpenMaster(fmt));
    ASSERT_EQ(probe.Read(1), tyxo::kLocked);
  }
  Chosen got = Find("B", false);
  EXPECT_EQ(got.name, "A");
  EXPECT_EQ(got.start, "a900|x|");
  holder.UnlockRecord();
  holder.Close();
}
