// The built installation folder holds what the program needs to start and to open the demo
// catalogue: a complete message database, menu databases of the right layout, field definitions
// that pass the editor's save rules, and worksheets that the demo records choose by condition.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "db/database.h"
#include "db/definition_space.h"
#include "db/fdt21_record.h"
#include "db/worksheet_loader.h"
#include "engine/tyxo.h"
#include "testkit.h"

namespace {

// Works on the installation folder of the build, found through an environment variable. A test is
// skipped, not failed, when the variable is not set or the message database is not there.
struct Installation : ::testing::Test {
  testkit::TempFolder tmp;
  std::string install;
  void SetUp() override {
    const char* build = std::getenv("QUORVEL_BINARY_DIR");
    // A std::string must not be built from a null pointer, so a missing variable becomes an empty
    // text.
    install = std::string(build ? build : "") + "/install";
    if (!build || !std::filesystem::exists(install + "/msg/msen21.mst"))
      GTEST_SKIP() << "the installation folder is not built (QUORVEL_BUILD_INSTALL=OFF)";
  }
  // Every live record of a database as field lists.
  std::vector<tyxo::Record> Records(const std::string& db) {
    DefinitionSpace space;
    // ASSERT_ macros need a function that returns void, so this one has to use EXPECT_.
    EXPECT_TRUE(space.OpenMaster(install + "/" + db)) << db;
    std::vector<tyxo::Record> out;
    // MFNs start at 1 and the last one is included. Records that do not read as 0 are left out, so
    // an index equals MFN - 1 only while nothing before it is skipped.
    for (int mfn = 1, last = space.LastMfn(); mfn <= last; ++mfn)
      if (space.Read(mfn) == 0) out.push_back(space.Current());
    return out;
  }
};

// An entry is found by position, not by tag: entry n is field n % 10 of record n / 10, both from
// 0. So 53 records hold 530 entries, and entry 457 is field 7 of record 45.
TEST_F(Installation, MessageDatabaseFillsEveryEntry) {
  auto records = Records("msg/msen21");
  ASSERT_EQ(records.size(), 53u);
  for (size_t r = 0; r < records.size(); ++r) {
    ASSERT_GE(records[r].fields.size(), 10u) << "record " << r + 1;
    for (size_t c = 0; c < 10; ++c) EXPECT_FALSE(records[r].fields[c].data.empty()) << "entry " << r * 10 + c;
  }
  EXPECT_EQ(records[0].fields[0].data, "English");          // entry 0: the language's own name
  EXPECT_FALSE(records[45].fields[7].data.empty());          // entry 457: the ready text
}

TEST_F(Installation, MenuDatabasesHaveTheMenuLayout) {
  for (const std::string db : {"menu/mnen21", "menu/mnen11"}) {
    auto records = Records(db);
    ASSERT_GE(records.size(), 3u) << db;
    const std::string& name = records[0].fields.at(0).data;
    EXPECT_NE(name.find('['), std::string::npos) << db << ": the profile name has its bracketed part";
    // The profile list shows the part before the [, so a bracket at the very start would leave a
    // profile without a name.
    EXPECT_GT(name.find('['), 0u) << db;
    for (size_t r = 1; r < records.size(); ++r) {
      const auto& f = records[r].fields;
      ASSERT_FALSE(f.empty());
      const std::string& title = f[0].data;
      // npos is itself greater than 0, so the test for a missing bracket is needed beside the test
      // of its position.
      EXPECT_TRUE(title.size() > 2 && title.find('[') != std::string::npos && title.find('[') > 0) << db << ": " << title;
      for (size_t i = 1; i < f.size(); ++i) {
        const std::string& item = f[i].data;
        // This item has no text before its bracket and no number in it, so it would fail the
        // checks below.
        if (item == "[-]") continue;
        const auto open = item.find('['), close = item.find(']');
        // The first ] must be the last character. In "Open [12]" the brackets are at 5 and 8,
        // which gives the code "12". This has to hold before substr, whose start and length are
        // worked out from both positions.
        ASSERT_TRUE(open != std::string::npos && open > 0 && close == item.size() - 1) << db << ": " << item;
        const std::string code = item.substr(open + 1, close - open - 1);
        EXPECT_TRUE(!code.empty() && code.find_first_not_of("0123456789") == std::string::npos) << db << ": " << item;
      }
    }
  }
}

TEST_F(Installation, FieldDefinitionsPassTheSaveRules) {
  auto records = Records("demo/quorvel/fdt21");
  ASSERT_GT(records.size(), 20u);
  // A missing field gives an empty text, which the save rules treat like an empty value.
  // Occurrences count from 1.
  auto first = [](const tyxo::Record& r, int tag) {
    const tyxo::Field* f = r.Find(tag, 1);
    return f ? f->data : std::string();
  };
  auto all = [](const tyxo::Record& r, int tag) {
    std::vector<std::string> out;
    for (const auto& f : r.fields)
      if (f.tag == tag) out.push_back(f.data);
    return out;
  };
  std::vector<Fdt21Record> defs;
  for (const auto& r : records) {
    Fdt21Record d;
    d.tag = first(r, 1), d.name = first(r, 2), d.typeCode = first(r, 4), d.repeatable = first(r, 5);
    d.hasSubfields = first(r, 6), d.fixedLength = first(r, 20), d.manualRef = first(r, 41);
    d.indicator1 = all(r, 15), d.indicator2 = all(r, 16), d.subfields = all(r, 100);
    defs.push_back(d);
  }
  int leaderPositions = 0;
  for (size_t i = 0; i < defs.size(); ++i) {
    // A definition would be a duplicate of itself, so it is left out by index. Leaving it out by
    // tag would also hide other definitions of the same tag.
    std::vector<FdtIdentity> others;
    for (size_t j = 0; j < defs.size(); ++j)
      if (j != i) others.push_back({defs[j].tag, defs[j].typeCode, defs[j].name});
    EXPECT_EQ(CheckFdt21Save(defs[i], others), FdtSaveProblem::None) << defs[i].tag << " " << defs[i].typeCode;
    // The demo definitions use base 1000, so position 5 is tag 1005.
    if (IsLeaderPositionTag(defs[i].tag, 1000)) {
      ++leaderPositions;
      EXPECT_TRUE(MeetsLeaderPositionValues(defs[i])) << defs[i].tag;
    }
  }
  // Without this count the check in the loop could pass because no leader tag was found at all.
  EXPECT_EQ(leaderPositions, 5);
}

TEST_F(Installation, DemoRecordsChooseTheirWorksheetByCondition) {
  CTyxoDatabase catalogue;
  // Success is 1 for Open but 0 for Read below.
  ASSERT_EQ(catalogue.Open(install + "/demo/demo"), 1);
  const std::string fmt21 = install + "/demo/quorvel/fmt21";
  struct {
    int mfn;
    const char* worksheet;
  } cases[] = {{1, "BOOKS"}, {2, "BOOKS"}, {31, "MUSIC"}};
  for (const auto& c : cases) {
    // The conditions are tested against the record the catalogue holds, so it must be read before
    // the search.
    ASSERT_EQ(catalogue.Read(c.mfn, false), 0) << c.mfn;
    std::vector<WorksheetEntry> rows;
    std::vector<WorksheetTab> tabs;
    // Declared inside the loop, so a name found for one record cannot stand in for the next.
    std::string name, start, end, validation;
    EXPECT_TRUE(FindWorksheet(catalogue, rows, tabs, fmt21, name, start, end, validation, false)) << c.mfn;
    EXPECT_EQ(name, c.worksheet) << c.mfn;
    EXPECT_FALSE(rows.empty());
  }
  catalogue.Close();
}

}  // namespace
