// The inverted file of a space on a real master file, with its index definition run by the
// format language: what a write, an index update and a rebuild make of the dictionary and of
// searches.
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

#include "engine_fixture.h"
#include "platform/system.h"

using namespace enginetest;

namespace {

using Dictionary = std::vector<std::pair<std::string, int>>;

// Gives the tests a new database open in `db`, and helpers that define an index, list the hits of
// a search, list the dictionary and rewrite a record. Searches and term lists take the space as a
// parameter, so a test can compare what two spaces see.
struct TyxoIndexTest : EngineFixture {
  int db = 0;

  void SetUp() override {
    EngineFixture::SetUp();
    db = CreateDb();
  }
  void TearDown() override {
    // A test's clock may refer to that test's local variables, which are gone by now, so it is
    // taken out before anything else can ask for the time.
    platform::SetClock(nullptr);
    EngineFixture::TearDown();
  }

  // Names the index files of B for the space, creating B.ix when it is absent.
  void UseIndex(int space, const std::string& fst) {
    // The definition must be on disk before TyxoSetFst names it. The assertions below leave only
    // this helper when they fail, not the test that called it.
    tmp.Write("db.fst", fst);
    ASSERT_EQ(TyxoSetFst(space, "@" + Base()), 0) << TyxoLastMessage(space);
    ASSERT_EQ(TyxoSetIndexAux(space, "@" + Base()), 0);
    // A result other than 0 is taken to mean that there is no inverted file yet. An existing one
    // is kept with its contents, so calling this for a second space does not empty the index.
    if (TyxoSetInvertedFile(space, Base()) != 0) {
      ASSERT_EQ(TyxoCreateInvertedFile(space), 0) << TyxoLastMessage(space);
    }
  }
  static std::vector<int> Hits(int space, const std::string& expression) {
    TyxoSearchHeader header;
    const int n = TyxoSearch(space, expression, header);
    // header[1] carries the number of hits and must be 0 when the search fails. A failed search
    // therefore gives an empty list, just as one without hits does.
    EXPECT_EQ(header[1], n < 0 ? 0 : n);
    std::vector<int> mfns;
    TyxoGetHitMfns(space, 1, header[1], mfns);
    return mfns;
  }
  static Dictionary Terms(int space) {
    Dictionary out;
    TyxoTermBuffer term{};
    // Starts from a cleared buffer, so the walk begins at the first term, and goes on until a call
    // returns a negative number. The number kept with a term is what the call that found it
    // returned.
    for (int n = TyxoSeekTerm(space, term); n >= 0; n = TyxoNextTerm(space, term)) out.emplace_back(term.data(), n);
    return out;
  }
  static void Rewrite(int space, int mfn, const Fields& fields, bool deleted = false) {
    // The read comes first so that the write goes back to the same MFN as a new version of the
    // record.
    ASSERT_EQ(TyxoReadRecord(space, 0, mfn), 0);
    SetFields(space, fields);
    // The deletion mark is set after the fields, and the record is still written; its terms stay
    // in the index until it is indexed again.
    if (deleted) TyxoUpdateFields(space, 0, "d.");
    ASSERT_EQ(TyxoWriteRecordUnlock(space, 0), 0) << TyxoLastMessage(space);
  }
};

TEST_F(TyxoIndexTest, AWriteIsFoundOnlyOnceTheRecordIsIndexedAndAnUpdateFollowsChangesAndDeletions) {
  // The expected dictionary shows the two ways of indexing: the line with 4 takes the title word
  // by word (DICK, MOBY), the line with 0 takes the whole subfield as one term (SEA STORIES).
  UseIndex(db, "1 4 v245^a\n2 0 v650^a\n");
  const int mfn = Add(db, {{245, "10^aMoby Dick"}, {650, "#0^aWhales"}, {650, "#0^aSea stories"}});
  EXPECT_TRUE(Hits(db, "MOBY").empty()) << "a write does not touch the index";
  ASSERT_EQ(TyxoIndexRecord(db, mfn), 0) << TyxoLastMessage(db);
  EXPECT_EQ(Hits(db, "moby * whales"), std::vector<int>{mfn});
  EXPECT_EQ(Terms(db), (Dictionary{{"DICK", 1}, {"MOBY", 1}, {"SEA STORIES", 1}, {"WHALES", 1}}));

  Rewrite(db, mfn, {{245, "10^aMoby Dick"}, {650, "#0^aSea stories"}});
  EXPECT_EQ(Hits(db, "WHALES"), std::vector<int>{mfn}) << "until it is indexed again";
  // Indexing again must also remove what the earlier version had put there: WHALES is no longer in
  // the record, so the new fields alone do not tell that it has to go.
  ASSERT_EQ(TyxoIndexRecord(db, mfn), 0);
  EXPECT_TRUE(Hits(db, "WHALES").empty());
  EXPECT_EQ(Terms(db), (Dictionary{{"DICK", 1}, {"MOBY", 1}, {"SEA STORIES", 1}})) << "WHALES left the dictionary";

  const int other = Add(db, {{245, "10^aSea fever"}});
  ASSERT_EQ(TyxoIndexRecord(db, other), 0);
  Rewrite(db, mfn, {{245, "10^aMoby Dick"}, {650, "#0^aSea stories"}}, true);
  ASSERT_EQ(TyxoIndexRecord(db, mfn), 0) << "a deleted record is indexed to nothing";
  EXPECT_EQ(Terms(db), (Dictionary{{"FEVER", 1}, {"SEA", 1}}));
  // The search for terms beginning with SEA would also find the deleted record if its SEA STORIES
  // had stayed.
  EXPECT_EQ(Hits(db, "SEA$"), std::vector<int>{other});
}

TEST_F(TyxoIndexTest, ARangeUpdateRunsTheDefinitionOnlyOnChangedRecords) {
  // Line 9 indexes the day the record was indexed on, which shows which records an update ran on.
  platform::LocalTime day{2024, 1, 1, 12, 0, 0, 1};
  // The clock reads `day` by reference, so changing day.day below moves the engine's date without
  // setting the clock again.
  platform::SetClock([&] { return day; });
  // date*0.8 takes the first eight characters of the date, which gives the term 20240101 on the
  // first day.
  UseIndex(db, "1 4 v245\n9 0 date*0.8\n");
  for (const char* title : {"alpha", "beta", "gamma"}) Add(db, {{245, title}});
  ASSERT_EQ(TyxoReindexRange(db, 1, 9999999), 0) << TyxoLastMessage(db);
  EXPECT_EQ(Hits(db, "20240101"), (std::vector<int>{1, 2, 3}));

  day.day = 2;
  Rewrite(db, 2, {{245, "delta"}});
  Rewrite(db, 3, {{245, "gamma"}}, true);
  ASSERT_EQ(TyxoUpdateIndexRange(db, 1, 3), 0) << TyxoLastMessage(db);
  // Record 1 was not changed and keeps the first day; had the update run on it, it would stand
  // under 20240102. Record 2 has moved to the second day with DELTA in place of BETA, and the
  // deleted record 3 has lost GAMMA and its day.
  EXPECT_EQ(Terms(db), (Dictionary{{"20240101", 1}, {"20240102", 1}, {"ALPHA", 1}, {"DELTA", 1}}));
  EXPECT_EQ(Hits(db, "20240102"), std::vector<int>{2});
}

TEST_F(TyxoIndexTest, AFullReindexShowsInControlWordEightAndRebuildsFromTheMasterFile) {
  // The records are written before an index exists, so their terms can only come from the rebuild.
  for (const char* title : {"alpha", "beta"}) Add(db, {{245, title}});
  UseIndex(db, "1 0 v245\n");
  // Another connection holds the inverted file's write lock, so the rebuild waits inside.
  sqlite3* blocker = nullptr;
  ASSERT_EQ(sqlite3_open((Base() + ".ix").c_str(), &blocker), SQLITE_OK);
  // BEGIN IMMEDIATE takes SQLite's write lock at once, without a change to write; readers are not
  // shut out by it.
  ASSERT_EQ(sqlite3_exec(blocker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  // The rebuild uses `db` on another thread until get() returns, so the control record is watched
  // through a space of its own.
  auto rebuild = std::async(std::launch::async, [&] { return TyxoReindexRange(db, 1, 9999999); });
  const int watcher = OpenDb();
  TyxoControl control;
  bool seen = false;
  // Looks every 5 ms for at most four seconds and stops as soon as the word is seen above 0, so a
  // rebuild that never sets it fails the test and does not hang it.
  for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(4); !seen && std::chrono::steady_clock::now() < end;) {
    ASSERT_EQ(TyxoReadControl(watcher, control), 0);
    seen = control.exclusiveLock > 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The lock is given up before rebuild.get() is called; the other way round, this thread would
  // wait for a rebuild that waits for the lock.
  sqlite3_exec(blocker, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(blocker);
  EXPECT_TRUE(seen) << "control word 8 during the rebuild";
  ASSERT_EQ(rebuild.get(), 0) << TyxoLastMessage(db);
  ASSERT_EQ(TyxoReadControl(watcher, control), 0);
  EXPECT_EQ(control.exclusiveLock, 0);
  EXPECT_EQ(Terms(db), (Dictionary{{"ALPHA", 1}, {"BETA", 1}}));
  EXPECT_EQ(TyxoReindexStepA(db), 0);
  EXPECT_EQ(TyxoReindexStepB(db), 0);

  // An empty database rebuilds to an empty dictionary.
  ASSERT_EQ(TyxoCreateMasterFile(db), 0);
  // ALPHA and BETA are still in the index from the first rebuild, so this one has to clear them
  // although there is no record to run on.
  ASSERT_EQ(TyxoReindexRange(db, 1, 9999999), 0) << TyxoLastMessage(db);
  EXPECT_TRUE(Terms(db).empty());
}

TEST_F(TyxoIndexTest, CompanionFilesTakeTheRealBaseNameOfTheMasterFile) {
  TyxoSetMasterFile(db, "");
  namespace fs = std::filesystem;
  // The master file is now FDT21 on disk while the test asks for fdt21, so names must be matched
  // without regard to case.
  fs::rename(Base() + ".mst", tmp.Path() + "/FDT21.MST");
  fs::rename(Base() + ".xrf", tmp.Path() + "/FDT21.xrf");
  tmp.Write("fdt21.fst", "1 0 v1\n");
  const std::string name = tmp.Path() + "/fdt21";
  const int s = TyxoNewSpace(app);
  ASSERT_EQ(TyxoSetMasterFile(s, name + ".mst"), 0) << TyxoLastMessage(s);
  Add(s, {{1, "one"}});
  ASSERT_EQ(TyxoSetFst(s, "@" + name), 0);
  EXPECT_EQ(TyxoSetInvertedFile(s, name), 1) << "absent, and not created";
  EXPECT_FALSE(fs::exists(tmp.Path() + "/FDT21.ix"));
  ASSERT_EQ(TyxoCreateInvertedFile(s), 0) << TyxoLastMessage(s);
  // The new index takes its base name from the file found on disk, not from the spelling the
  // caller used.
  EXPECT_TRUE(fs::exists(tmp.Path() + "/FDT21.ix"));
  EXPECT_FALSE(fs::exists(name + ".ix"));
  ASSERT_EQ(TyxoIndexRecord(s, 1), 0) << TyxoLastMessage(s) << ": the definition fdt21.fst is found";
  EXPECT_EQ(Hits(s, "ONE"), std::vector<int>{1});
}

TEST_F(TyxoIndexTest, AnIndexMadeAfterItWasNamedIsOpenedWhenFirstUsed) {
  Add(db, {{1, "one"}});
  tmp.Write("db.fst", "1 0 v1\n");
  const int reader = OpenDb();
  // The result 1 says that the file is absent, but the space keeps the name: the last search
  // succeeds without naming the index again.
  EXPECT_EQ(TyxoSetInvertedFile(reader, Base()), 1);
  TyxoSearchHeader header;
  EXPECT_LT(TyxoSearch(reader, "ONE", header), 0);
  // Another space creates the index, so the reader can learn of it only by looking for the file
  // again when it searches.
  UseIndex(db, "1 0 v1\n");
  ASSERT_EQ(TyxoIndexRecord(db, 1), 0);
  EXPECT_EQ(Hits(reader, "ONE"), std::vector<int>{1});
}

}  // namespace
