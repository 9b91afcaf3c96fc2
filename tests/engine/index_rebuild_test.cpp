// The full rebuild through temporary files, killed part-way, and inverted files of the first
// layout, which keep working until a full rebuild.
#include <signal.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "engine/index/full_reindex.h"
#include "index_test_support.h"
#include "process_kit.h"

namespace {

using indextest::IndexTest;
using indextest::MakeRecord;
using tyxo::ix::RebuildStep;

// Runs full rebuilds of an inverted file over an in-memory record source and compares the answers
// before, between and after them. One test kills a forked child at chosen rebuild steps and then
// looks at what is left on disk; the others follow single-record updates after a rebuild, and a
// file of the first layout from its creation to its replacement. Searches go through spaces opened
// on the same file, while direct SQLite connections read its meta table or damage it on purpose.
class IndexRebuild : public IndexTest {
 public:
  // Records over several runs of the rebuild, all with field 2 = `common`.
  void FillRecords(const std::string& common) {
    // A second fill replaces the first, so the same MFNs come back with another common term.
    source.Clear();
    for (int i = 1; i <= kRecords; ++i)
      source.Add(MakeRecord({{1, "R" + std::to_string(i)}, {2, common}, {3, i % 2 ? "odd" : "even"}}));
  }
  std::string SpillFolder() const { return Base() + ".ix-rebuild"; }
  // Searches with a space of its own, opened for this one call, so the answer comes from the file
  // and not from state the shared space holds.
  int Hits(const std::string& expression) {
    auto s = NewSpace(nullptr);
    return s->Search(expression, source.NextMfn());
  }
  // Gives an empty string when the file can't be opened or has no such key. The read-only open
  // keeps a missing file from being created by the question.
  std::string Meta(const char* key) {
    sqlite3* db = nullptr;
    std::string value;
    if (sqlite3_open_v2((Base() + ".ix").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* st = nullptr;
      sqlite3_prepare_v2(db, "SELECT value FROM meta WHERE key = ?1", -1, &st, nullptr);
      sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
      if (sqlite3_step(st) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return value;
  }
  void Sql(const char* statement) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((Base() + ".ix").c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, statement, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
  // Check returns 0 even when it finds damage; what it found is in the report's errors.
  tyxo::ix::IndexCheckReport Checked() {
    tyxo::ix::IndexCheckReport report;
    EXPECT_EQ(Space().Check(source, {}, report), 0);
    return report;
  }
  // Must stay large enough for a rebuild to reach its fifth kRangeInserted step, or the child in
  // the kill test ends normally and the wait for SIGKILL fails. Being even, it splits into equal
  // halves of "odd" and "even".
  static constexpr int kRecords = 20000;
};

// The hook receives only the step, so the moment to die reaches it through these two globals. They
// are set in the child after the fork; the parent's copies don't change.
RebuildStep killAt;
int killAfter;

void KillHere(RebuildStep step) {
  // The countdown runs only on the matching step: with kRangeInserted and 5, four ranges pass and
  // the fifth brings the count to 0. SIGKILL can't be caught, so no destructor or cleanup code
  // runs.
  if (step == killAt && --killAfter <= 0) raise(SIGKILL);
}

TEST_F(IndexRebuild, AKilledRebuildLeavesTheOldIndexAndTheNextOneCleansUp) {
  WriteFst("1 0 v1\n2 0 v2\n3 0 v3\n");
  FillRecords("before");
  ASSERT_EQ(Space().ReindexRange(source, 1, 9999999), 0) << Space().LastError();
  ASSERT_EQ(Hits("before"), kRecords);
  FillRecords("after");

  const struct {
    RebuildStep step;
    int nth;
  } moments[] = {{RebuildStep::kRunsWritten, 1}, {RebuildStep::kRangeInserted, 1},
                 {RebuildStep::kRangeInserted, 5}, {RebuildStep::kRecordsInserted, 1}};
  // Each round starts from what the killed round before it left behind, so the later rebuilds also
  // meet an existing spill folder.
  for (const auto& m : moments) {
    const pid_t child = enginetest::Fork([&] {
      killAt = m.step;
      killAfter = m.nth;
      tyxo::ix::SetRebuildStepHook(KillHere);
      // The child opens a space of its own, because a SQLite connection must not be used across a
      // fork.
      auto s = NewSpace(nullptr);
      s->ReindexRange(source, 1, 9999999);
      return 0;  // not reached
    });
    ASSERT_EQ(enginetest::Wait(child), -SIGKILL) << static_cast<int>(m.step) << " " << m.nth;
    EXPECT_TRUE(std::filesystem::exists(SpillFolder()));
    EXPECT_EQ(Hits("before"), kRecords);
    EXPECT_EQ(Hits("after"), 0);
    // Record 77 is odd, so a term of field 1 and a term of field 3 still meet in one record: the
    // old index is whole, not just its largest term.
    EXPECT_EQ(Hits("R77 * odd"), 1);
  }

  ASSERT_EQ(Space().ReindexRange(source, 1, 9999999), 0) << Space().LastError();
  EXPECT_FALSE(std::filesystem::exists(SpillFolder()));
  EXPECT_EQ(Hits("before"), 0);
  EXPECT_EQ(Hits("after"), kRecords);
  EXPECT_EQ(Hits("even"), kRecords / 2);
  // The first and last records are both found, so the ends of the merged range are in.
  EXPECT_EQ(Hits("R20000 + R1"), 2);
}

TEST_F(IndexRebuild, OneRecordUpdatesAfterARebuildMoveTermsBetweenRowAndBlocks) {
  WriteFst("1 0 v1\n2 0 v2\n");
  FillRecords("shared");
  source.Put(5, MakeRecord({{1, "R5"}, {2, "solo"}}));
  ASSERT_EQ(Space().ReindexRange(source, 1, 9999999), 0) << Space().LastError();
  // "SOLO" belongs to one record; a second record gives it postings of two, a third change
  // takes it from both.
  source.Put(9, MakeRecord({{1, "R9"}, {2, "solo"}}));
  ASSERT_EQ(Space().IndexRecord(source, 9), 0) << Space().LastError();
  EXPECT_EQ(Find("solo"), (std::vector<int>{5, 9}));
  // SeekTerm returns the postings count of the term it lands on.
  EXPECT_EQ(Space().SeekTerm("SOLO"), 2);
  source.Put(5, MakeRecord({{1, "R5"}, {2, "shared"}}));
  ASSERT_EQ(Space().IndexRecord(source, 5), 0);
  source.Put(9, MakeRecord({{1, "R9"}, {2, "shared"}}));
  ASSERT_EQ(Space().IndexRecord(source, 9), 0);
  EXPECT_EQ(Find("solo"), (std::vector<int>{}));
  // Both seeks pass the place where SOLO would stand and must land alike, which avoids relying on
  // a particular return code for an absent term.
  EXPECT_EQ(Space().SeekTerm("SOLO"), Space().SeekTerm("SOLP"));  // no longer in the dictionary
  // Records 5 and 9 have taken "shared" again, so its postings run over every MFN from 1 to 20000
  // without a gap.
  EXPECT_EQ(Find("shared"), [&] {
    std::vector<int> all;
    for (int i = 1; i <= kRecords; ++i) all.push_back(i);
    return all;
  }());
  // A record's own term moves with it.
  source.Put(7, MakeRecord({{1, "R7 new"}, {2, "shared"}}));
  ASSERT_EQ(Space().IndexRecord(source, 7), 0);
  // The whole field is one term here, so "R7 new" doesn't answer to "R7".
  EXPECT_EQ(Find("R7"), (std::vector<int>{}));
  EXPECT_EQ(Find("R7 new"), (std::vector<int>{7}));
  source.MarkDeleted(7);
  ASSERT_EQ(Space().IndexRecord(source, 7), 0);
  EXPECT_EQ(Find("R7 new"), (std::vector<int>{}));
  EXPECT_EQ(Space().SeekTerm("R7 NEW"), Space().SeekTerm("R7 NEX"));
}

// The schema of the first layout, as inverted files made before term numbers have it.
const char* const kFirstLayout =
    "CREATE TABLE meta(key TEXT PRIMARY KEY, value BLOB) WITHOUT ROWID;"
    "CREATE TABLE postings(term BLOB NOT NULL, first INTEGER NOT NULL, count INTEGER NOT NULL,"
    " data BLOB NOT NULL, PRIMARY KEY(term, first)) WITHOUT ROWID;"
    "CREATE TABLE records(mfn INTEGER PRIMARY KEY, hash INTEGER NOT NULL, terms BLOB NOT NULL);"
    "INSERT INTO meta VALUES('format', 'tyxo inverted file'), ('version', '1');";

TEST_F(IndexRebuild, AnInvertedFileOfTheFirstLayoutAnswersAndUpdatesUntilARebuild) {
  WriteFst("1 0 v1\n2 0 v2\n");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((Base() + ".ix").c_str(), &db), SQLITE_OK);
  // The tables are in place before the first space opens, so NewSpace finds a file and doesn't
  // create one in the current layout.
  ASSERT_EQ(sqlite3_exec(db, kFirstLayout, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  for (int i = 1; i <= 600; ++i)
    source.Add(MakeRecord({{1, "R" + std::to_string(i)}, {2, i % 3 ? "many" : "third"}}));
  IndexAll();  // record by record, in the file's own layout
  // Stays open across the rebuild below, to show that a space opened on the old layout can go on
  // with the new one.
  auto other = NewSpace(nullptr);
  EXPECT_EQ(Meta("version"), "1");
  // Every third of 600 records has "third": 200 records, which leaves 400 for "many".
  EXPECT_EQ(Find("third").size(), 200u);
  EXPECT_EQ(Find("R$").size(), 600u);
  EXPECT_EQ(other->SeekTerm("MANY"), 400);
  // Record 3 moves from "third" to "many": 199 and 401 from here on.
  source.Put(3, MakeRecord({{1, "R3"}, {2, "many"}}));
  ASSERT_EQ(Space().IndexRecord(source, 3), 0) << Space().LastError();
  ASSERT_EQ(Space().UpdateIndexRange(source, 1, 9999999), 0) << Space().LastError();
  EXPECT_EQ(Find("third").size(), 199u);
  EXPECT_EQ(Meta("version"), "1");
  // The check reads the first layout too, and finds a term whose blocks are gone.
  EXPECT_EQ(Checked().errors, std::vector<std::string>{});
  // 600 records with two terms each.
  EXPECT_EQ(Checked().postings, 1200);
  // SQLite never finds a text value equal to a blob, so the literal has to be cast to match the
  // term column.
  Sql("DELETE FROM postings WHERE term = CAST('THIRD' AS BLOB)");
  EXPECT_FALSE(Checked().errors.empty());

  // A full rebuild puts in the current layout; a space opened before follows.
  ASSERT_EQ(Space().ReindexRange(source, 1, 9999999), 0) << Space().LastError();
  EXPECT_EQ(Meta("version"), "2");
  EXPECT_EQ(other->Search("third", source.NextMfn()), 199);
  EXPECT_EQ(other->SeekTerm("MANY"), 401);
  source.Put(6, MakeRecord({{1, "R6"}, {2, "many"}}));
  ASSERT_EQ(other->IndexRecord(source, 6), 0) << other->LastError();
  EXPECT_EQ(Find("third").size(), 198u);
  EXPECT_EQ(Find("R6 * many"), (std::vector<int>{6}));
  EXPECT_EQ(Checked().errors, std::vector<std::string>{});
  // In the current layout postings are keyed by a number from the terms table, so the term is
  // looked up there first.
  Sql("DELETE FROM postings WHERE id = (SELECT id FROM terms WHERE term = CAST('MANY' AS BLOB))");
  EXPECT_FALSE(Checked().errors.empty());
}

}  // namespace
