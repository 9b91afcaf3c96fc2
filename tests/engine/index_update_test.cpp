// Keeping the inverted file up to date: one record, a range, a full rebuild.
#include <random>

#include "index_test_support.h"

namespace {

using namespace indextest;
using tyxo::ix::Posting;
using Dict = std::vector<std::pair<std::string, int>>;

// Every term with all its postings.
std::vector<std::pair<std::string, std::vector<Posting>>> Dump(SpaceIndex& s) {
  std::vector<std::pair<std::string, std::vector<Posting>>> out;
  // An empty term seeks to the start of the dictionary. Both calls return the number of postings
  // of the term reached, and a negative value ends the walk.
  for (int n = s.SeekTerm(""); n >= 0; n = s.NextTerm()) {
    std::vector<Posting> ps;
    // Postings are asked for from 1 to n, and the count read must equal the count the dictionary
    // gave.
    EXPECT_EQ(s.GetPostings(1, n, ps), n) << s.CurrentTerm();
    out.emplace_back(s.CurrentTerm(), std::move(ps));
  }
  return out;
}

// Adds nothing to IndexTest but a suite name. Each test writes its own definition before it first
// uses Space(), because that call opens the space on the files as they are then.
class IndexUpdate : public IndexTest {};

TEST_F(IndexUpdate, AChangedRecordIsFoundOnlyAfterItIsIndexed) {
  WriteFst("1 0 v1\n");
  source.Add(MakeRecord({{1, "alpha"}}));
  IndexAll();
  // Put replaces the record in the source only. The index still holds ALPHA until IndexRecord
  // runs, so searches keep giving the old answer.
  source.Put(1, MakeRecord({{1, "beta"}}));
  EXPECT_EQ(Find("beta"), std::vector<int>{});
  EXPECT_EQ(Find("alpha"), std::vector<int>{1});

  ASSERT_EQ(Space().IndexRecord(source, 1), 0);
  EXPECT_EQ(Find("beta"), std::vector<int>{1});
  EXPECT_EQ(Find("alpha"), std::vector<int>{});
  // ALPHA must be gone as a term, not just left with zero postings. Dictionary opens a space of
  // its own, so this is what the file holds.
  EXPECT_EQ(Dictionary(), (Dict{{"BETA", 1}}));
}

TEST_F(IndexUpdate, ADeletedRecordLosesAllItsPostings) {
  WriteFst("1 0 v1\n2 4 v2\n");
  source.Add(MakeRecord({{1, "solo"}, {2, "common words"}}));
  source.Add(MakeRecord({{1, "other"}, {2, "common"}}));
  IndexAll();
  ASSERT_EQ(Dictionary(), (Dict{{"COMMON", 2}, {"OTHER", 1}, {"SOLO", 1}, {"WORDS", 1}}));

  source.MarkDeleted(1);
  // Indexing a deleted record counts as success: its postings are taken out and nothing is added.
  // COMMON drops from 2 to 1, while SOLO and WORDS vanish.
  ASSERT_EQ(Space().IndexRecord(source, 1), 0);
  EXPECT_EQ(Dictionary(), (Dict{{"COMMON", 1}, {"OTHER", 1}}));
  EXPECT_EQ(Find("common + solo"), std::vector<int>{2});

  // A record past the next MFN (its master file was emptied) is gone too.
  source.SetNextMfn(2);
  // The status says the record does not exist, yet its old postings are removed all the same, as
  // the empty dictionary shows.
  EXPECT_EQ(Space().IndexRecord(source, 2), tyxo::ix::kNoSuchMfn);
  EXPECT_EQ(Dictionary(), Dict{});
  EXPECT_EQ(Space().IndexRecord(source, 0), tyxo::ix::kNoSuchMfn);
}

TEST_F(IndexUpdate, RangeUpdatesTouchOnlyChangedRecords) {
  WriteFst("1 0 v1\n2 4 v2\n");
  for (int i = 1; i <= 30; ++i) source.Add(MakeRecord({{1, "id" + std::to_string(i)}, {2, "shared words"}}));
  // The upper end may lie far beyond the last record; the range stops at the next MFN.
  ASSERT_EQ(Space().UpdateIndexRange(source, 1, 9999999), 0) << Space().LastError();
  // Format runs serve as the measure of work: 30 records times 2 definition lines is 60.
  EXPECT_EQ(formats->Runs(), 30 * 2);
  EXPECT_EQ(Find("shared").size(), 30u);

  formats->ResetRuns();
  // Three records change in different ways: 5 loses "shared", 12 keeps it under a new id, and 7 is
  // deleted.
  source.Put(5, MakeRecord({{1, "id5"}, {2, "changed"}}));
  source.Put(12, MakeRecord({{1, "renamed"}, {2, "shared words"}}));
  source.MarkDeleted(7);
  ASSERT_EQ(Space().UpdateIndexRange(source, 1, 9999999), 0);
  EXPECT_EQ(formats->Runs(), 2 * 2);  // the deleted record needs no format run
  // Only records 5 and 7 lost the word, so 30 becomes 28.
  EXPECT_EQ(Find("shared").size(), 28u);
  EXPECT_EQ(Find("changed"), std::vector<int>{5});
  EXPECT_EQ(Find("id12 + id7"), std::vector<int>{});
  EXPECT_EQ(Find("renamed"), std::vector<int>{12});

  formats->ResetRuns();
  ASSERT_EQ(Space().UpdateIndexRange(source, 1, 9999999), 0);
  // With nothing changed since the last update, no record is formatted again.
  EXPECT_EQ(formats->Runs(), 0);

  // A range re-index runs every record of the range, changed or not.
  ASSERT_EQ(Space().ReindexRange(source, 10, 14), 0);
  // Both ends count, so 10 to 14 is five records and ten runs.
  EXPECT_EQ(formats->Runs(), 5 * 2);
  EXPECT_EQ(Find("shared").size(), 28u);
}

TEST_F(IndexUpdate, AChangedDefinitionStopListOrTableMakesEveryRecordCountAsChanged) {
  for (std::string change : {"fst", "stop words", "alphabet"}) {
    SCOPED_TRACE(change);
    // All three changes run inside one test, so the tables, the stop list and the records are
    // reset by hand at the start of each round.
    TearDown();
    WriteFst("1 0 v1\n2 4 v2\n");
    WriteStopWords("");
    source.Clear();
    for (int i = 0; i < 10; ++i) source.Add(MakeRecord({{1, "moby dick"}, {2, "moby-dick " + std::to_string(i)}}));
    space = NewSpace();
    ASSERT_EQ(Space().ReindexRange(source, 1, 9999999), 0) << Space().LastError();

    // The number of definition lines after the change, from which the expected runs follow: 20, or
    // 30 when a third line is added.
    long lines = 2;
    if (change == "fst") {
      WriteFst("1 0 v1\n2 4 v2\n3 4 v1\n");
      lines = 3;
    } else if (change == "stop words") {
      WriteStopWords("dick\n");
    } else {
      auto tables = std::make_shared<tyxo::CharTables>(*tyxo::CurrentCharTables());
      // The hyphen becomes a word character, so technique 4 keeps "moby-dick" as one word where it
      // gave "moby" and "dick" before.
      tables->alphabet['-'] = true;
      tyxo::SetCharTables(tables);
    }
    space = NewSpace();  // reads the definition again
    formats->ResetRuns();
    ASSERT_EQ(Space().UpdateIndexRange(source, 1, 9999999), 0);
    // No record was touched, yet all ten are formatted again, because what their terms depend on
    // has changed.
    EXPECT_EQ(formats->Runs(), 10 * lines);
    formats->ResetRuns();
    ASSERT_EQ(Space().UpdateIndexRange(source, 1, 9999999), 0);
    // A second update does nothing, so the first one also noted the new state as current.
    EXPECT_EQ(formats->Runs(), 0);

    // The update applied the change.
    if (change == "fst") {
      EXPECT_EQ(Find("moby/(3)").size(), 10u);
    } else if (change == "stop words") {
      EXPECT_EQ(Find("dick/(2)").size(), 0u);
      EXPECT_EQ(Find("moby dick").size(), 10u);  // technique 0 has no stop words
    } else {
      EXPECT_EQ(Find("moby-dick").size(), 10u);
      EXPECT_EQ(Find("dick/(2)").size(), 0u);
    }
  }
}

TEST_F(IndexUpdate, AFullReindexOfAnEmptyDatabaseSucceedsAndLeavesNoTerms) {
  WriteFst("1 0 v1\n");
  SpaceIndex s(SelectorCompiler());
  ASSERT_EQ(s.SetFst(Base() + ".fst"), 0);
  ASSERT_EQ(s.SetInvertedFile(Base() + ".ix"), tyxo::ix::kAbsent);
  // The file is absent and the record range is empty, but the rebuild must still create a valid,
  // empty index.
  ASSERT_EQ(s.ReindexRange(source, 1, 9999999), 0) << s.LastError();  // creates the file
  EXPECT_EQ(s.SeekTerm(""), tyxo::ix::kEndOfDictionary);

  // Over an index of records that are gone, the rebuild leaves it empty.
  source.Add(MakeRecord({{1, "stale"}}));
  IndexAll();
  // Clear also sets the next MFN back to 1, so the rebuild has no record to visit and STALE can
  // only go by starting afresh.
  source.Clear();
  ASSERT_EQ(Space().ReindexRange(source, 1, 9999999), 0);
  EXPECT_EQ(Dictionary(), Dict{});
}

TEST_F(IndexUpdate, TechniqueFourSkipsStopWords) {
  WriteFst("1 4 v245\n2 0 v245\n");
  // The list mixes letter case and uses CR LF line ends; both words must still be recognised.
  WriteStopWords("the\r\nOF\r\n");
  source.Add(MakeRecord({{245, "The Lord of the Rings"}}));
  IndexAll();
  EXPECT_EQ(Dictionary(), (Dict{{"LORD", 1}, {"RINGS", 1}, {"THE LORD OF THE RINGS", 1}}));
  EXPECT_EQ(Find("the"), std::vector<int>{});

  std::vector<Posting> ps;
  ASSERT_EQ(Space().SeekTerm("rings"), 1);
  ASSERT_EQ(Space().GetPostings(1, 10, ps), 1);
  // Stop words are left out as terms but still counted as positions: The 1, Lord 2, of 3, the 4,
  // Rings 5.
  EXPECT_EQ(ps[0], (Posting{1, 1, 1, 5}));  // the fifth word of the first occurrence

  // Without a stop-word file every word is a term.
  std::filesystem::remove(Base() + ".stw");
  space = NewSpace();
  ASSERT_EQ(Space().ReindexRange(source, 1, 9999999), 0);
  // THE has two postings from one record, since postings count word positions and not records.
  EXPECT_EQ(Dictionary(), (Dict{{"LORD", 1}, {"OF", 1}, {"RINGS", 1}, {"THE", 2}, {"THE LORD OF THE RINGS", 1}}));
}

TEST_F(IndexUpdate, AnUnusableDefinitionIsReportedAndChangesNothing) {
  struct Case {
    const char* fst;  // nullptr: no file
    int status;
    const char* error;
  } cases[] = {
      {nullptr, tyxo::ix::kCannotOpen, "no index definition"},
      {"1 0 v1\n2 2 v2\n", tyxo::ix::kSyntaxError, "technique 2 is not supported"},
      {"1 0 v1\n2 0 x2\n", -503, "line 2, offset 0"},
  };
  WriteFst("1 0 v1\n");
  source.Add(MakeRecord({{1, "kept"}}));
  IndexAll();
  // The record now differs from what is indexed, so an update that went ahead in spite of the
  // error would replace KEPT.
  source.Put(1, MakeRecord({{1, "changed"}}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fst ? c.fst : "none");
    std::filesystem::remove(Base() + ".fst");
    if (c.fst) WriteFst(c.fst);
    SpaceIndex s(SelectorCompiler());
    // The result is not checked here, because the cases differ; the error has to come back from
    // the indexing calls below.
    s.SetFst(Base() + ".fst");
    ASSERT_EQ(s.SetInvertedFile(Base() + ".ix"), 0);
    EXPECT_EQ(s.IndexRecord(source, 1), c.status);
    EXPECT_NE(s.LastError().find(c.error), std::string::npos) << s.LastError();
    EXPECT_EQ(s.ReindexRange(source, 1, 9999999), c.status);
    // Even the full rebuild must fail before it discards the old index.
    EXPECT_EQ(Dictionary(), (Dict{{"KEPT", 1}}));
  }
}

TEST_F(IndexUpdate, OneRecordUpdatesAgreeWithAFullRebuild) {
  // Terms with thousands of postings make blocks split; records change, vanish and return.
  WriteFst("1 0 v1\n2 4 v2\n");
  // A fixed seed gives the same records and steps on each run, so a failure can be repeated.
  std::mt19937 rng(12345);
  auto randomRecord = [&](int mfn) {
    std::string words;
    for (int w = 0; w < 6; ++w) words += "w" + std::to_string(rng() % 7) + " ";
    // Ids repeat every 50 records, so each is shared by 60 at first. The second occurrence of
    // field 2 gives each live record exactly one COMMON posting.
    return MakeRecord({{1, "id" + std::to_string(mfn % 50)}, {2, words}, {2, "common"}});
  };
  for (int mfn = 1; mfn <= 3000; ++mfn) source.Add(randomRecord(mfn));
  ASSERT_EQ(Space().ReindexRange(source, 1, 9999999), 0) << Space().LastError();
  for (int step = 0; step < 1500; ++step) {
    int mfn = static_cast<int>(rng() % 3000) + 1;
    // About a quarter of the steps delete. A later Put on the same MFN stores a fresh record and
    // so brings it back.
    if (rng() % 4 == 0)
      source.MarkDeleted(mfn);
    else
      source.Put(mfn, randomRecord(mfn));
    ASSERT_EQ(Space().IndexRecord(source, mfn), 0) << Space().LastError();
  }
  // The dump is taken before the rebuild, which writes over the same inverted file.
  auto incremental = Dump(Space());
  ASSERT_FALSE(incremental.empty());
  EXPECT_GT(incremental.front().second.size(), 2048u);  // "COMMON" spans several blocks

  auto rebuilt = NewSpace();
  ASSERT_EQ(rebuilt->ReindexRange(source, 1, 9999999), 0);
  // Terms, their order and every posting must agree, not just the counts.
  EXPECT_EQ(Dump(*rebuilt), incremental);
  // With one COMMON posting per live record, the number of hits equals the number of postings.
  EXPECT_EQ(Find("common").size(), incremental.front().second.size());
}

}  // namespace
