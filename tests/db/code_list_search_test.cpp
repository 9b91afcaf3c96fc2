/*
 * Builds small code-list databases, indexes them and checks the lines SearchCodeList returns for a
 * list name. Field 1 holds the name of the list, field 2 the code and field 3 its default text;
 * the '4' passed in asks for field 4, with field 3 as the fallback. The .fst file and the
 * IndexRecord calls come before the search, which finds its records by the indexed name.
 */
#include "db/code_list_search.h"

#include <gtest/gtest.h>

#include "db/database.h"
#include "definition_dbs.h"

using defs_test::LoaderFixture;
using defs_test::MakeDatabase;
using defs_test::SpaceCount;
using defs_test::TestRecord;

TEST_F(LoaderFixture, CodeListSearchIsTakenWhole) {
  const std::string codes = "C:\\codes\\langs";
  tmp.Write("c/codes/langs.fst", "1 0 v1");
  std::vector<TestRecord> records;
  for (int i = 1; i <= 150; ++i) {
    TestRecord r{{{1, "LANG"}, {2, "c" + std::to_string(i)}, {3, "Default " + std::to_string(i)}}};
    // Only even records get a field 4, so c1 has to fall back to "Default 1" while c2 shows "Own
    // 2".
    if (i % 2 == 0) r.fields.push_back({4, "Own " + std::to_string(i)});
    records.push_back(r);
  }
  // Record 151 belongs to another list and is indexed like the rest; the count of 150 proves that
  // it is left out.
  records.push_back({{{1, "OTHER"}, {2, "x"}, {3, "Not listed"}}});
  MakeDatabase(tmp.DriveC() + "/codes", codes, records, true);
  CTyxoDatabase db;
  ASSERT_EQ(db.Open(codes), 1);
  for (int mfn = 1; mfn <= 151; ++mfn) ASSERT_GE(db.IndexRecord(codes, mfn), 0);
  db.Close();

  // Taken before the search and compared after it, so a database space that the search left open
  // would show up.
  size_t spaces = SpaceCount();
  auto lines = SearchCodeList("LANG", codes, '4');
  EXPECT_EQ(SpaceCount(), spaces);
  ASSERT_EQ(lines.size(), 150u);
  EXPECT_EQ(lines[0], "c1 - Default 1") << "no field 4: field 3";
  EXPECT_EQ(lines[1], "c2 - Own 2");
  EXPECT_EQ(lines[149], "c150 - Own 150");
  EXPECT_TRUE(SearchCodeList("NOTHING", codes, '4').empty());
  EXPECT_TRUE(SearchCodeList("LANG", "C:\\codes\\missing", '4').empty());
}

TEST_F(LoaderFixture, CodeListSearchLeavesOutCodesThatCannotBeRead) {
  const std::string codes = "C:\\codes\\langs";
  tmp.Write("c/codes/langs.fst", "1 0 v1");
  MakeDatabase(tmp.DriveC() + "/codes", codes,
               {{{{1, "LANG"}, {2, "eng"}, {3, "English"}}},
                {{{1, "LANG"}, {2, "fre"}, {3, "French, damaged"}}},
                {{{1, "LANG"}, {2, "ger"}, {3, "German"}}}},
               true);
  CTyxoDatabase db;
  ASSERT_EQ(db.Open(codes), 1);
  for (int mfn = 1; mfn <= 3; ++mfn) ASSERT_GE(db.IndexRecord(codes, mfn), 0);
  db.Close();
  // Damaged only after indexing: the index still leads to record 2, and it is the reading of the
  // record that fails.
  ASSERT_TRUE(tmp.Damage("c/codes/langs.mst", "French, damaged"));
  CTyxoDatabase holder;
  ASSERT_EQ(holder.Open(codes), 1);
  // A second handle keeps record 3 locked during the search, which must list "ger" all the same.
  ASSERT_EQ(holder.Read(3, true), 0);  // locked elsewhere: still read and listed

  EXPECT_EQ(SearchCodeList("LANG", codes, '4'), (std::vector<std::string>{"eng - English", "ger - German"}));
  holder.UnlockRecord();
  holder.Close();
}
