/*
 * Checks how a damaged database is told apart from a missing one, and how often the user hears of
 * it. OpenReportingDamage shows a message with the engine's explanation, while Open stays quiet
 * and leaves the same explanation in Damage(). The field dictionary reports a damaged definition
 * database once and again only after it has loaded properly in between.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "db/database.h"
#include "db/database_damage.h"
#include "db/field_dictionary.h"
#include "definition_dbs.h"
#include "testkit.h"

namespace fs = std::filesystem;
using defs_test::LoaderFixture;

TEST(DatabaseDamage, OpenReportingDamageNamesADamagedDatabaseWithTheEnginesText) {
  testkit::TempFolder tmp;
  const std::string name = "C:\\db\\cat";
  defs_test::MakeDatabase(tmp.DriveC() + "/db", name, {{{{1, "a record"}}}});
  // Keeps the intact bytes of both files, from which each case starts afresh.
  const std::string mst = tmp.Read("c/db/cat.mst"), xrf = tmp.Read("c/db/cat.xrf");
  struct Case {
    const char* what;
    std::function<void()> harm;
    int result;
    const char* engineSays;  // nullptr: no message
  } cases[] = {
      {"intact", [] {}, 1, nullptr},
      {"no master file", [&] { fs::remove(tmp.DriveC() + "/db/cat.mst"); }, -1, nullptr},
      {"no cross-reference file", [&] { fs::remove(tmp.DriveC() + "/db/cat.xrf"); }, CTyxoDatabase::kDamaged,
       "tyxo check --repair"},
      {"a damaged header",
       [&] {
         std::string bad = mst;
         bad[0] = static_cast<char>(bad[0] ^ 0x40);
         tmp.Write("c/db/cat.mst", bad);
       },
       CTyxoDatabase::kDamaged, "damaged header"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Undoes the harm of the case before; without it the missing .mst would carry over into the
    // next case.
    tmp.Write("c/db/cat.mst", mst);
    tmp.Write("c/db/cat.xrf", xrf);
    c.harm();
    testkit::ScriptedPrompts prompts;
    // Cases without an engine text queue nothing, so a message shown for a missing master file
    // would be unexpected.
    if (c.engineSays) prompts.ExpectMessage("The database C:\\db\\cat is damaged: ");
    CTyxoDatabase db;
    EXPECT_EQ(db.OpenReportingDamage(name), c.result);
    if (c.engineSays) {
      ASSERT_EQ(prompts.Shown().size(), 1u);
      EXPECT_NE(prompts.Shown()[0].find(c.engineSays), std::string::npos) << prompts.Shown()[0];
      EXPECT_NE(db.Damage().find(c.engineSays), std::string::npos);
    } else {
      EXPECT_TRUE(db.Damage().empty());
    }
    // The plain Open says the same without a message.
    CTyxoDatabase quiet;
    // Compares only success or failure, not the exact result code.
    EXPECT_EQ(quiet.Open(name) > 0, c.result > 0);
    EXPECT_EQ(quiet.Damage(), db.Damage());
    db.Close();
    quiet.Close();
  }
}

TEST_F(LoaderFixture, ADamagedDefinitionDatabaseIsReportedOnceUntilItOpensAgain) {
  defs_test::MakeDatabase(quorvelHost(), fdt, {{{{1, "245"}, {2, "Title"}}}});
  // Saved before the file is removed, so that writing it back later repairs the database.
  const std::string xrf = tmp.Read("c/cat/quorvel/fdt21.xrf");
  fs::remove(quorvelHost() + "/fdt21.xrf");
  // One dictionary serves the whole test, because what is checked is its memory of having reported
  // the damage already.
  CFieldDictionary dictionary;
  {
    testkit::ScriptedPrompts prompts;
    prompts.ExpectMessage("The database C:\\cat\\quorvel\\fdt21.mst is damaged: ");
    dictionary.LoadFdt(fdt);
    dictionary.LoadFdt(fdt);
    EXPECT_EQ(prompts.Shown().size(), 1u) << "loaded again, reported once";
    EXPECT_EQ(dictionary.Count(), 0);
  }
  tmp.Write("c/cat/quorvel/fdt21.xrf", xrf);
  {
    testkit::ScriptedPrompts prompts;
    dictionary.LoadFdt(fdt);
    // The successful load also ends the silence about this database, which the next removal of the
    // .xrf relies on.
    EXPECT_EQ(dictionary.Count(), 1) << "repaired, it loads without a message";
  }
  fs::remove(quorvelHost() + "/fdt21.xrf");
  testkit::ScriptedPrompts prompts;
  prompts.ExpectMessage("fdt21.mst is damaged");
  dictionary.LoadFdt(fdt);
  EXPECT_EQ(prompts.Shown().size(), 1u) << "damaged again, reported again";
  // A table that does not exist is no damage and stays quiet.
  dictionary.LoadFdt("C:\\cat\\nothing\\fdt21.mst");
  EXPECT_EQ(prompts.Shown().size(), 1u);
}
