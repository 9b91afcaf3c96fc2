// CTyxoDatabase's search, dictionary walk and index updates on a real database.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "db/database.h"
#include "engine/tyxo.h"
#include "testkit.h"

namespace fs = std::filesystem;

namespace {

// Holds three records, MFN 1 to 3, each with its own key in field 1 and the shared title Fruit.
// The definition file covers both fields, but nothing is indexed yet; tests that search call
// IndexAll or IndexRecord first.
struct DatabaseSearchTest : ::testing::Test {
  testkit::TempFolder tmp;
  std::string name;
  CTyxoDatabase db;

  void SetUp() override {
    name = tmp.Path() + "/cat";
    tmp.Write("cat.fst", "1 0 v1\n2 4 v245\n");
    ASSERT_EQ(db.Create(name, false), 0);
    for (const char* key : {"APPLE", "BANANA", "CHERRY"}) Add(key, "Fruit");
  }
  void TearDown() override { TyxoDeleteApplication(TyxoNewApplication()); }

  // ResetRecord(0) starts a new record, so each call appends one, and the MFN returned is the one
  // the write gave it.
  int Add(const std::string& key, const std::string& title) {
    db.ResetRecord(0);
    db.AddField(1, key);
    db.AddField(245, title);
    EXPECT_EQ(db.Write(true), 0);
    return db.GetCurrentMfn();
  }
  void IndexAll(CTyxoDatabase& d) {
    // The assertion leaves only this helper, not the calling test.
    for (int mfn = 1; mfn <= d.GetLastMfn(); ++mfn) ASSERT_EQ(d.IndexRecord(name, mfn), 0);
  }
  static std::vector<int> Hits(CTyxoDatabase& d, int count) {
    std::vector<int> out;
    // Hits are numbered from 1.
    for (int i = 1; i <= count; ++i) out.push_back(d.GetHitMfn(i));
    return out;
  }
};

TEST_F(DatabaseSearchTest, AnAbsentIndexIsNeitherCreatedByOpenNorByItsUse) {
  CTyxoDatabase reader;
  ASSERT_EQ(reader.Open(name), 1);
  EXPECT_EQ(reader.Search("APPLE"), 0);
  EXPECT_LT(reader.SeekTerm("A"), 0);
  EXPECT_LT(reader.NextTerm(), 0);
  EXPECT_EQ(reader.Close(), 0);
  EXPECT_FALSE(fs::exists(name + ".ix"));
  // Comparing the beginning of the names also catches companion files, such as a journal, that
  // SQLite may put beside a database.
  for (const auto& entry : fs::directory_iterator(tmp.Path()))
    EXPECT_NE(entry.path().filename().string().rfind("cat.ix", 0), 0u) << entry.path();

  // Indexing a record makes the file.
  ASSERT_EQ(db.IndexRecord(name, 2), 0);
  EXPECT_TRUE(fs::exists(name + ".ix"));
  ASSERT_EQ(reader.Open(name), 1);
  // The + means either term. Only record 2 has been indexed, so APPLE adds nothing and there is
  // one hit.
  EXPECT_EQ(reader.Search("BANANA + APPLE"), 1);
  EXPECT_EQ(reader.GetHitMfn(1), 2);
}

TEST_F(DatabaseSearchTest, AnInvertedFileThatCannotBeOpenedIsNeverRecreatedOverIt) {
  // Some other SQLite database where the inverted file should be.
  sqlite3* other = nullptr;
  // The connection stays open so that the schema can be read again at the end.
  ASSERT_EQ(sqlite3_open((name + ".ix").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "CREATE TABLE notes(text)", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_EQ(db.IndexRecord(name, 1), tyxo::kCorrupt);
  EXPECT_NE(TyxoLastMessage(db.GetSpace()).find("not an inverted file"), std::string::npos)
      << TyxoLastMessage(db.GetSpace());
  // cat.fst exists, so this succeeds, but it does not make the foreign file usable: indexing still
  // fails afterwards.
  EXPECT_EQ(db.EnsureFst(name, "1 0 v1"), 0);
  EXPECT_LT(TyxoIndexRecord(db.GetSpace(), 1), 0);
  sqlite3_stmt* tables = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(other, "SELECT group_concat(name) FROM sqlite_master", -1, &tables, nullptr), SQLITE_OK);
  // The query joins the names of everything in the schema, so the single name "notes" shows that
  // nothing was added.
  ASSERT_EQ(sqlite3_step(tables), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(tables, 0)), "notes") << "left as it was";
  // The statement has to be finalized first, since sqlite3_close refuses a connection that still
  // has one.
  sqlite3_finalize(tables);
  sqlite3_close(other);
}

TEST_F(DatabaseSearchTest, ACopyMadeAfterSearchGivesTheSameHits) {
  IndexAll(db);
  // The ^ excludes: all three records have FRUIT, and taking out record 2 for BANANA leaves 1 and
  // 3.
  ASSERT_EQ(db.Search("FRUIT ^ BANANA"), 2);
  CTyxoDatabase copy = db;
  EXPECT_EQ(Hits(copy, 2), (std::vector<int>{1, 3}));
  EXPECT_EQ(Hits(db, 2), (std::vector<int>{1, 3}));
  EXPECT_EQ(db.GetHitMfn(3), 0) << "past the last hit";
  EXPECT_EQ(db.Search("FRUIT *"), 0) << "a syntax error gives no hits";
  // The failed search also drops the hits of the one before.
  EXPECT_EQ(db.GetHitMfn(1), 0);
}

TEST_F(DatabaseSearchTest, SeekTermLandsOnTheTermFoundAndWalksBothWays) {
  IndexAll(db);
  // The dictionary: APPLE BANANA CHERRY FRUIT.
  const struct {
    std::string key;
    std::string term;
    int count;
  } cases[] = {
      {"banana", "BANANA", 1},  // a term itself, folded
      {"BAN", "BANANA", 1},     // between terms: the next one
      {"FRUIT", "FRUIT", 3},    // the last term
      {"ZEBRA", "FRUIT", 3},    // past the last: the last
      {"", "APPLE", 1},
      {std::string(30, 'B') + "0123456789", "CHERRY", 1},  // the first 30 characters only
  };
  // SeekTerm returns the number of postings of the term it lands on. FRUIT gives 3 because all
  // three titles have it. The long key is cut to thirty B's, which sort after BANANA, so it lands
  // on CHERRY.
  for (const auto& c : cases) {
    EXPECT_EQ(db.SeekTerm(c.key), c.count) << c.key;
    EXPECT_EQ(db.GetTerm(), c.term) << c.key;
  }

  EXPECT_EQ(db.SeekTerm("CHERRY"), 1);
  EXPECT_EQ(db.NextTerm(), 3);
  EXPECT_EQ(db.GetTerm(), "FRUIT");
  // Running off the end leaves the position after the last term, so the next PrevTerm gives FRUIT
  // and not CHERRY.
  EXPECT_EQ(db.NextTerm(), tyxo::kEndOfDictionary);
  EXPECT_EQ(db.PrevTerm(), 3) << "from past the end back to the last term";
  EXPECT_EQ(db.GetTerm(), "FRUIT");
  EXPECT_EQ(db.SeekTerm("APPLE"), 1);
  // The same holds at the front: the position is now before APPLE, and NextTerm returns to it.
  EXPECT_EQ(db.PrevTerm(), tyxo::kEndOfDictionary);
  EXPECT_EQ(db.NextTerm(), 1);
  EXPECT_EQ(db.GetTerm(), "APPLE");
}

TEST_F(DatabaseSearchTest, EnsureFstWritesAMissingDefinitionAndKeepsAnExistingOne) {
  // Unlike cat, this database has no .fst file, so EnsureFst has one to write.
  const std::string work = tmp.Path() + "/zrecs";
  CTyxoDatabase z;
  ASSERT_EQ(z.Create(work, false), 0);
  z.ResetRecord(0);
  z.AddField(300, "312 pages");
  ASSERT_EQ(z.Write(true), 0);
  ASSERT_EQ(z.EnsureFst(work, "1 4 v300"), 0);
  EXPECT_EQ(tmp.Read("zrecs.fst"), "1 4 v300") << "written as given";
  EXPECT_TRUE(fs::exists(work + ".ix"));
  // The record was written before the index existed, so it has to be posted explicitly before the
  // search can find it.
  ASSERT_EQ(TyxoUpdateIndexRange(z.GetSpace(), 1, z.GetLastMfn()), 0);
  EXPECT_EQ(z.Search("PAGES"), 1);

  // The second definition names field 999, which the record lacks; PAGES must still be found
  // through the first.
  ASSERT_EQ(z.EnsureFst(work, "1 0 v999"), 0);
  EXPECT_EQ(tmp.Read("zrecs.fst"), "1 4 v300") << "an existing definition is left alone";
  EXPECT_EQ(z.Search("PAGES"), 1) << "and the existing index too";
}

}  // namespace
