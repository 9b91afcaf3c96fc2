// A catalogue or a definition database that the engine reports damaged is named in a message
// with the engine's own text, instead of opening as an empty database.
#include <gtest/gtest.h>

#include <filesystem>

#include "catalog_fixture.h"
#include "editor/mfn_edit.h"
#include "editor/record_form.h"
#include "platform/prompts.h"

using fixture::Catalog;

TEST(DamagedDatabases, ACatalogueWithoutItsCrossReferenceFileIsReportedAndNotShown) {
  Catalog cat;
  std::filesystem::remove(cat.tmp.DriveC() + "/cat/biblio/biblio.xrf");
  testkit::ScriptedPrompts prompts;
  prompts.ExpectMessage("The database C:\\cat\\biblio\\BIBLIO.mst is damaged: ");
  CQuorvelView* view = cat.Open();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(prompts.Shown().size(), 1u);
  EXPECT_NE(prompts.Shown()[0].find("tyxo check --repair"), std::string::npos) << "the engine says how to repair it";
  EXPECT_NE(view->Form().RecordCountBox()->WindowText(), "-1") << "no \"-1 records\"";
  EXPECT_EQ(view->Grid().Rows(), 1) << "no rows of a record";
  EXPECT_EQ(cat.LogText(), "") << "nothing was opened";
}

TEST(DamagedDatabases, ADamagedFieldDefinitionTableIsReportedOnce) {
  Catalog cat;
  std::string header = cat.tmp.Read("c/cat/biblio/quorvel/fdt21.mst");
  header[0] = static_cast<char>(header[0] ^ 0x40);
  cat.tmp.Write("c/cat/biblio/quorvel/fdt21.mst", header);
  testkit::ScriptedPrompts prompts;
  prompts.ExpectMessage("The database C:\\cat\\biblio\\quorvel\\fdt21.mst is damaged: ");
  CQuorvelView* view = cat.Open();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(prompts.Shown().size(), 1u) << "once, though the table is loaded again for the record shown";
  EXPECT_NE(prompts.Shown()[0].find("damaged header"), std::string::npos) << prompts.Shown()[0];
}
