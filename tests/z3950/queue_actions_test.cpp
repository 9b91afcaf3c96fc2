// What the Z39.50 dialog does to the work databases: queueing a request again, deleting a
// retrieved record, the size line, and inserting a retrieved record into a catalogue.
#include "catalog_fixture.h"
#include "engine/record_locks.h"
#include "engine/status.h"
#include "z3950/z_databases.h"
#include "z3950/z_listings.h"
#include "z3950/z_queue_actions.h"
#include "z3950/z_records.h"
#include "z_dialog_fixture.h"

namespace {

using ZQueueActions = ZDialogTest;

struct Work {
  CRecordStore records, log, requests;
  Work() { OpenZDatabases(records, log, requests); }
  ~Work() { CloseZDatabases(records, log, requests); }
};

// An absent occurrence and an empty one both give "". The buffer starts zeroed and its last byte
// is kept out of the call, so the text is always terminated.
std::string Field(CTyxoDatabase& db, int tag, int occ = 1) {
  std::vector<char> buffer(CRecordStore::kFieldBufferSize, '\0');
  return db.GetField(tag, 0, occ, buffer.data(), CRecordStore::kFieldBufferSize - 1) > 0 ? buffer.data() : "";
}

}  // namespace

TEST_F(ZQueueActions, RepeatingRequest7OfTwelveQueuesRequest13) {
  // The number of each request goes into its first server and its query, so the copy can be traced
  // to request 7. Status "2" on the originals makes the reset to "0" visible.
  for (int i = 1; i <= 12; ++i) work.Queue({{"^ah^b" + std::to_string(i) + "^cd^dS", "^ah^b2^cd^dT"}, "50", "q" + std::to_string(i), "2"});
  Work w;
  ASSERT_EQ(w.requests.ReadRecord(7, 0), 0);
  // The time is taken now because the store holds one current record, and the reads that follow
  // replace it.
  const std::string time7 = Field(w.requests, 2);
  ASSERT_EQ(RepeatZRequest(w.requests, 7), 13);
  ASSERT_EQ(w.requests.ReadRecord(13, 0), 0);
  EXPECT_EQ(Field(w.requests, 1), "13");
  EXPECT_EQ(Field(w.requests, 7), "0");
  // The repeat gets a new id and status, but keeps the time of the original.
  EXPECT_EQ(Field(w.requests, 2), time7);
  EXPECT_EQ(Field(w.requests, 3), "shown");
  EXPECT_EQ(Field(w.requests, 4, 1), "^ah^b7^cd^dS");
  EXPECT_EQ(Field(w.requests, 4, 2), "^ah^b2^cd^dT");
  EXPECT_EQ(Field(w.requests, 5), "50");
  EXPECT_EQ(Field(w.requests, 6), "q7");
  // Id and status must be replaced. An added second occurrence would go unnoticed above, where
  // only the first one is read.
  EXPECT_EQ(w.requests.GetOccurrenceCount(1), 1);
  EXPECT_EQ(w.requests.GetOccurrenceCount(7), 1);
  EXPECT_EQ(work.Status(7), "2") << "the original stays as it was";
  EXPECT_EQ(w.requests.IsUnlocked(), 1);
  // Failure is any result below 1, since MFNs start at 1. The last MFN stays 13, so nothing was
  // added on the way.
  EXPECT_LT(RepeatZRequest(w.requests, 40), 1) << "a request that does not exist";
  EXPECT_EQ(w.requests.GetLastMfn(), 13);
}

TEST_F(ZQueueActions, ARepeatWhoseAddFailsLeavesTheOriginalAlone) {
  work.Queue({{"^ah"}, "10", "q", "2"});
  Work w;
  // Another holder keeps the database's MFN hand-out: no new record can be added.
  tyxo::LockSet other(tmp.DriveC() + "/Temp/zsearchs.xrf");
  // This lock is on the database, not on a record: request 1 can still be read, but its copy gets
  // no number.
  ASSERT_EQ(other.LockDatabaseByte(tyxo::kLockBase), 0);
  EXPECT_LT(RepeatZRequest(w.requests, 1), 1);
  other.UnlockDatabaseByte(tyxo::kLockBase);
  ASSERT_EQ(w.requests.ReadRecord(1, 0), 0);
  // Id and status are the fields a repeat rewrites for the copy, so these two would show it if the
  // change had been written over the original.
  EXPECT_EQ(Field(w.requests, 1), "1");
  EXPECT_EQ(Field(w.requests, 7), "2");
  EXPECT_EQ(w.requests.GetLastMfn(), 1);
}

TEST_F(ZQueueActions, ADeletedRetrievedRecordIsSkippedByLaterListings) {
  const std::vector<int> mfns = AddRetrieved(5, 3);
  Work w;
  // Both refusals are tried before the real deletion, on the same record, so its success
  // afterwards shows that neither left a trace.
  ZDatabaseBusy = true;
  EXPECT_FALSE(DeleteZRecord(w.records, mfns[1])) << "refused while the worker writes";
  ZDatabaseBusy = false;
  CRecordStore holder;
  holder.OpenMaster("C:\\Temp\\zrecs.mst");
  ASSERT_EQ(holder.ReadRecord(mfns[1], 1), 0);
  EXPECT_FALSE(DeleteZRecord(w.records, mfns[1])) << "refused while another holder has it locked";
  holder.UnlockRecord();
  holder.Close();

  EXPECT_TRUE(DeleteZRecord(w.records, mfns[1]));
  EXPECT_EQ(w.records.IsUnlocked(), 1);
  // The deletion is logical: the MFN still exists, and reading it returns the deleted code.
  EXPECT_EQ(w.records.ReadRecord(mfns[1], 0), tyxo::kDeleted);
  const ZResultListing listing = ListZResults(w.records, 5);
  EXPECT_FALSE(listing.refused);
  // Here a deleted record is passed over and the one behind it is still listed, while in the
  // request listing a deleted record ends the walk.
  ASSERT_EQ(listing.rows.size(), 2u);
  EXPECT_EQ(listing.rows[0].mfn, mfns[0]);
  EXPECT_EQ(listing.rows[1].mfn, mfns[2]);
  EXPECT_FALSE(DeleteZRecord(w.records, 0));
}

TEST_F(ZQueueActions, TheSizeLineInKilobytes) {
  EXPECT_EQ(ZRecordsSizeText(), "0 Kb") << "no zrecs.mst yet";
  tmp.Write("c/Temp/zrecs.mst", std::string(1536000, 'x'));
  // 1536000 / 1024 is exactly 1500. The 1023 bytes below give 0, because the division rounds down.
  EXPECT_EQ(ZRecordsSizeText(), "1500 Kb");
  tmp.Write("c/Temp/zrecs.mst", std::string(1023, 'x'));
  EXPECT_EQ(ZRecordsSizeText(), "0 Kb");
}

// Insertion into the record editor's catalogue BIBLIO (LDR=1000, worksheet BOOKS).
class ZInsert : public ::testing::Test {
 public:
  fixture::Catalog cat;
  testkit::ScriptedPrompts prompts;

  void SetUp() override {
    fixture::SetProfile("biblio", "BOOKS");
    DbProfile().AUTONUMBER = "C:\\cat\\biblio\\autonum.txt";
    DbProfile().AUTOPREFIX = "Z";
    // The counter file holds the number that the next new record will take, here 41.
    cat.tmp.Write("c/cat/biblio/autonum.txt", "41");
    Messages().SetText(432, "E432");
    // These flags are global and could still be raised by an earlier test.
    ZStopRequested = ZWorkerRunning = ZDatabaseBusy = false;
  }
  // The profile outlives the fixture, so the path to this test's counter file is removed from it.
  void TearDown() override { DbProfile().AUTONUMBER.clear(); }
};

TEST_F(ZInsert, ARetrievedRecordBecomesACatalogueRecordAndIsMarked) {
  CRecordSession& session = cat.OpenSession();
  const int before = session.RecordCount();
  // Two records are retrieved for request 3 and only the second is inserted; the first shows that
  // the mark does not spread.
  const std::vector<int> mfns = ZDialogTest::AddRetrieved(3, 2);
  Work w;
  const ZInsertOutcome outcome = InsertZRecord(w.records, mfns[1], session);
  EXPECT_EQ(outcome.kind, ZInsertOutcome::kInserted) << outcome.problem;
  ASSERT_EQ(session.RecordCount(), before + 1);
  EXPECT_EQ(session.CurrentMfn(), before + 1) << "the editor shows the new record";
  CTyxoDatabase& db = session.Database();
  EXPECT_EQ(Field(db, 245), "10^aTitle 2");
  EXPECT_EQ(Field(db, 9001), "^a127.0.0.1:210/Default^bTest");
  // Field 9010 names the request the record came from, here 3.
  EXPECT_EQ(Field(db, 9010), "^a3");
  EXPECT_EQ(Field(db, 9000), "1");
  // The prefix "Z" is followed by the counter's value padded to six digits: 41 gives 000041.
  EXPECT_EQ(Field(db, 1), "Z000041") << "a control number from the counter file";
  EXPECT_EQ(Field(db, 1006), "a") << "leader position 06 in the leader field";
  // Fields 3000 and 3001 belong to the work database and must not reach the catalogue.
  EXPECT_EQ(db.GetOccurrenceCount(3000), 0);
  EXPECT_EQ(db.GetOccurrenceCount(3001), 0);
  ASSERT_EQ(w.records.ReadRecord(mfns[1], 0), 0);
  EXPECT_EQ(Field(w.records, 3001), "1");
  ASSERT_EQ(w.records.ReadRecord(mfns[0], 0), 0);
  EXPECT_EQ(w.records.GetOccurrenceCount(3001), 0);

  // Inserted again: a second catalogue record, the mark not doubled.
  EXPECT_EQ(InsertZRecord(w.records, mfns[1], session).kind, ZInsertOutcome::kInserted);
  EXPECT_EQ(session.RecordCount(), before + 2);
  ASSERT_EQ(w.records.ReadRecord(mfns[1], 0), 0);
  // The mark says that the record was inserted, not how often, so a second insertion leaves one
  // occurrence.
  EXPECT_EQ(w.records.GetOccurrenceCount(3001), 1);
}

TEST_F(ZInsert, AFailedCopySavesNothingAndMarksNothing) {
  CRecordSession& session = cat.OpenSession();
  const int before = session.RecordCount();
  const int shown = session.CurrentMfn();
  const std::vector<int> mfns = ZDialogTest::AddRetrieved(3, 1);
  Work w;
  // Deleting the retrieved record first is what makes the copy fail.
  ASSERT_TRUE(DeleteZRecord(w.records, mfns[0]));
  const ZInsertOutcome outcome = InsertZRecord(w.records, mfns[0], session);
  EXPECT_EQ(outcome.kind, ZInsertOutcome::kCopyFailed);
  EXPECT_EQ(session.RecordCount(), before) << "nothing saved";
  // The insertion has to put the editor back: the same record as before, and no unsaved new one
  // left open.
  EXPECT_EQ(session.CurrentMfn(), shown);
  EXPECT_FALSE(session.NewRecord()) << "the editor shows its record again";
  // The result is not asserted, since reading a deleted record does not return 0.
  w.records.ReadRecord(mfns[0], 0);
  EXPECT_EQ(w.records.GetOccurrenceCount(3001), 0);
  // A number is used up only once the copy has succeeded, so a failed insertion leaves no gap in
  // the numbering.
  EXPECT_EQ(cat.tmp.Read("c/cat/biblio/autonum.txt"), "41") << "no control number taken";
  // MFN 0 means that no record is chosen, which is reported apart from a failed copy.
  EXPECT_EQ(InsertZRecord(w.records, 0, session).kind, ZInsertOutcome::kNothing);
}

TEST_F(ZInsert, AProblemOfTheQuietSaveLeavesTheRecordUnmarked) {
  CRecordSession& session = cat.OpenSession();
  const int before = session.RecordCount();
  // BOOKS asks for a title; this retrieved record has none.
  const std::vector<int> mfns = ZDialogTest::AddRetrieved(3, 1);
  Work w;
  ASSERT_EQ(w.records.ReadRecord(mfns[0], 0), 0);
  // Without its title the record can still be copied, so the problem arises later, when the
  // worksheet's rules are checked on saving.
  w.records.DeleteField(245, 0);
  ASSERT_EQ(w.records.Write(false), 0);
  const ZInsertOutcome outcome = InsertZRecord(w.records, mfns[0], session);
  EXPECT_EQ(outcome.kind, ZInsertOutcome::kProblem);
  EXPECT_NE(outcome.problem.find("245"), std::string::npos) << outcome.problem;
  EXPECT_EQ(session.RecordCount(), before + 1) << "the quiet save still writes the record";
  w.records.ReadRecord(mfns[0], 0);
  // The mark follows the outcome and not the write: the catalogue has grown by one record, yet
  // only kInserted marks the source.
  EXPECT_EQ(w.records.GetOccurrenceCount(3001), 0) << "it may be inserted again";
}
