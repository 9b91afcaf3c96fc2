// The listings of the Z39.50 dialog: the requests newest first with their colours, the locked and
// deleted requests, and the results and log of a request with their refusals.
#include <thread>

#include "z3950/z_databases.h"
#include "z3950/z_listings.h"
#include "z_dialog_fixture.h"

namespace {

using ZListings = ZDialogTest;

// The three work databases open for the life of the object.
struct Work {
  CRecordStore records, log, requests;
  // Both calls take records, log, requests in that order. The three share one type, so swapped
  // arguments would still compile.
  Work() { OpenZDatabases(records, log, requests); }
  // Closing in the destructor also covers a failed ASSERT, which leaves the test body early.
  ~Work() { CloseZDatabases(records, log, requests); }
};

// Cell 0 holds the request's id as text. The order of the rows is kept, so one comparison checks
// both which requests are listed and in what order.
std::vector<std::string> Ids(const std::vector<ZRequestRow>& rows) {
  std::vector<std::string> ids;
  for (const ZRequestRow& row : rows) ids.push_back(row.cells[0]);
  return ids;
}

}  // namespace

TEST_F(ZListings, RequestsComeNewestFirstInTheColoursOfTheirStatus) {
  struct Case {
    std::optional<std::string> status;
    std::uint32_t colour;
  } cases[] = {{"0", 0xDDEDD7}, {"1", 0xD7D7FD}, {"2", 0xEFE5E5}, {"9", 0x6666FF}, {"7", 0xEFE5E5}, {"\x01", 0xDDEDD7}};
  for (const Case& c : cases) work.Queue({{"^ah^b1^cd^dA", "^ah^b2^cd^dB"}, "25", "@attr 1=4 x", c.status});
  Work w;
  const std::vector<ZRequestRow> rows = ListZRequests(w.requests);
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(Ids(rows), (std::vector<std::string>{"6", "5", "4", "3", "2", "1"}));
  // Case k was queued as request k + 1 and the listing runs backwards, so row 0 is request 6 (case
  // 5) and row 5 is request 1 (case 0). Status "7" shares the colour of "2", and "\x01" that of
  // "0".
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].colour, cases[5 - i].colour) << i;
  EXPECT_EQ(rows[0].cells[2], "shown");
  EXPECT_EQ(rows[0].cells[3], "2") << "the number of servers";
  EXPECT_EQ(rows[0].cells[4], "25");
  EXPECT_EQ(rows[0].cells[5], "@attr 1=4 x");
  EXPECT_EQ(rows[0].cells[1].size(), 19u);
}

TEST_F(ZListings, ALockedRequestIsSkippedAndADeletedOneEndsTheListing) {
  for (int i = 0; i < 5; ++i) work.Queue({{"^ah"}});
  Work w;
  // A second store on the same master file plays another user of the queue.
  CRecordStore holder = w.requests;
  holder.OpenMaster("C:\\Temp\\zsearchs.mst");
  // The second argument 1 asks for the lock, where 0 elsewhere only reads.
  ASSERT_EQ(holder.ReadRecord(4, 1), 0);
  // A lock costs the listing one row: 4 is missing, but 3, 2 and 1 behind it are still reached.
  EXPECT_EQ(Ids(ListZRequests(w.requests)), (std::vector<std::string>{"5", "3", "2", "1"}));
  holder.UnlockRecord();
  ASSERT_EQ(holder.ReadRecord(2, 1), 0);
  holder.MarkDeleted();
  ASSERT_EQ(holder.Write(true), 0);
  // Request 4 is back once unlocked. The walk goes down from 5 and stops at the deleted record 2,
  // so request 1 is not listed although it is intact.
  EXPECT_EQ(Ids(ListZRequests(w.requests)), (std::vector<std::string>{"5", "4", "3"}));
  holder.Close();
}

TEST_F(ZListings, TheNewestRequestIsWaitedForAWhileThenSkipped) {
  for (int i = 0; i < 3; ++i) work.Queue({{"^ah"}});
  Work w;
  CRecordStore holder;
  holder.OpenMaster("C:\\Temp\\zsearchs.mst");
  // The highest MFN is the one locked here, which the listing treats differently from a lock
  // further down.
  ASSERT_EQ(holder.ReadRecord(3, 1), 0);
  // A lock that stays: the listing does not hang on it.
  EXPECT_EQ(Ids(ListZRequests(w.requests, 200)), (std::vector<std::string>{"2", "1"}));
  // A lock released during the wait: the newest is listed after all.
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    holder.UnlockRecord();
  });
  // The default wait has to outlast the 100 ms before the release. This is an EXPECT because an
  // ASSERT would return with the thread unjoined, and destroying a joinable std::thread ends the
  // program.
  EXPECT_EQ(Ids(ListZRequests(w.requests)), (std::vector<std::string>{"3", "2", "1"}));
  // The thread uses holder, so it is joined before holder is closed.
  release.join();
  holder.Close();
}

TEST_F(ZListings, ResultsAndLogOfARequest) {
  const std::vector<int> mine = AddRetrieved(12, 3);
  AddRetrieved(13, 2, "Other");
  AddLogLines(12, 2);
  AddLogLines(13, 1);
  Work w;
  ASSERT_EQ(w.records.ReadRecord(mine[1], 0), 0);
  // Field 3001 is the mark of an inserted record. Set by hand on the second record, it must show
  // up as the inserted flag of row 1 alone.
  w.records.AddField(3001, "1");
  ASSERT_EQ(w.records.Write(false), 0);

  const ZResultListing results = ListZResults(w.records, 12);
  EXPECT_FALSE(results.refused);
  // Request 13 has two records in the same database; they count neither as hits nor as rows.
  EXPECT_EQ(results.hits, 3);
  ASSERT_EQ(results.rows.size(), 3u);
  EXPECT_EQ(results.rows[0].mfn, mine[0]);
  EXPECT_EQ(results.rows[0].cells[0], "1#^aAuthor 1");
  EXPECT_EQ(results.rows[0].cells[1], "10^aTitle 1");
  EXPECT_FALSE(results.rows[0].inserted);
  EXPECT_TRUE(results.rows[1].inserted);

  const ZLogListing log = ListZLog(w.log, 12);
  EXPECT_FALSE(log.refused);
  ASSERT_EQ(log.rows.size(), 2u);
  EXPECT_EQ(log.rows[0].stamp, "20060302090501");
  EXPECT_EQ(log.rows[1].message, "line 2");
  EXPECT_TRUE(ListZResults(w.records, 99).rows.empty());
}

TEST_F(ZListings, ResultsAndLogAreRefusedWhileTheWorkerWritesOrALockIsHeld) {
  AddRetrieved(12, 2);
  AddLogLines(12, 2);
  Work w;
  // The busy flag is global, so it is lowered again before the lock is tried on its own.
  ZDatabaseBusy = true;
  EXPECT_TRUE(ListZResults(w.records, 12).refused);
  EXPECT_TRUE(ListZLog(w.log, 12).refused);
  ZDatabaseBusy = false;

  CRecordStore holder;
  holder.OpenMaster("C:\\Temp\\zrecs.mst");
  ASSERT_EQ(holder.ReadRecord(1, 1), 0);
  const ZResultListing locked = ListZResults(w.records, 12);
  EXPECT_TRUE(locked.refused);
  // One locked record refuses the whole listing, without partial rows, whereas the request listing
  // skips just the locked one.
  EXPECT_TRUE(locked.rows.empty());
  EXPECT_FALSE(ListZLog(w.log, 12).refused) << "the log holds no lock";
  holder.UnlockRecord();
  holder.Close();
  EXPECT_EQ(ListZResults(w.records, 12).rows.size(), 2u);
}
