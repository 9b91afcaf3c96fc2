/*
 * Reads two records of one catalogue in turn and shows that the worksheet condition is judged on
 * the record read last: record 1 has Map in field 245 and gets Maps, record 2 has not and gets
 * Books.
 */
#include <gtest/gtest.h>

#include "db/database.h"
#include "db/worksheet_loader.h"
#include "definition_dbs.h"

using defs_test::LoaderFixture;
using defs_test::MakeDatabase;
using defs_test::TestRecord;

// The catalogue's own EvalFormat runs the conditions on its current record.
TEST_F(LoaderFixture, WorksheetChosenForTheCataloguesRecord) {
  MakeDatabase(tmp.DriveC() + "/cat", "C:\\cat\\books", {{{{245, "^aMap of the town"}}}, {{{245, "^aNovel"}}}});
  MakeDatabase(quorvelHost(), fmt,
               {{{{200, "Maps"}, {153, "v245 : 'Map'"}, {201, "^1034"}}}, {{{200, "Books"}, {201, "^1245"}}}});
  CTyxoDatabase catalogue;
  ASSERT_EQ(catalogue.Open("C:\\cat\\books"), 1);
  struct Case {
    int mfn;
    std::string chosen;
  } cases[] = {{1, "Maps"}, {2, "Books"}};
  for (const auto& c : cases) {
    ASSERT_EQ(catalogue.Read(c.mfn, false), 0);
    std::vector<WorksheetEntry> rows;
    std::vector<WorksheetTab> tabs;
    // The name goes in as the sheet wanted and comes back as the sheet chosen, so it is set anew
    // for each record.
    std::string name = "Books", start, end, validation;
    ASSERT_TRUE(FindWorksheet(catalogue, rows, tabs, fmt, name, start, end, validation, false));
    EXPECT_EQ(name, c.chosen);
  }
  catalogue.Close();
}
