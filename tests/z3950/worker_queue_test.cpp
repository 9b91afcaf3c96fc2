// Which requests the worker takes, and what it writes back.
#include <gtest/gtest.h>

#include "z3950/z_databases.h"
#include "z3950/z_records.h"
#include "z_worker_fixture.h"

// Runs the worker over queues in different states and checks what it takes through the statuses,
// log lines and host texts left behind. The fourth value given to Queue is the stored status;
// without it the request is pending, and std::nullopt leaves the field out. Tests that change the
// databases directly close their stores before the run.
TEST_F(ZWorkerTest, OnlyPendingRequestsAreTakenAndEachEndsAsItsServersDid) {
  const int seven = work.Queue({{Server("Test")}, "2", "2", "7"});
  const int absent = work.Queue({{Server("Test")}, "2", "2", std::nullopt});
  const int noServer = work.Queue({{}, "2", "2"});
  const int noLimit = work.Queue({{Server("Test")}, "", "5"});
  const int starting = work.Queue({{Server("Test")}, "1", "1", zstatus::kStarting});
  Run();
  EXPECT_EQ(work.Status(seven), "7") << "never taken";
  EXPECT_EQ(work.Status(absent), std::nullopt) << "never taken";
  EXPECT_TRUE(work.Log(seven).empty());
  EXPECT_TRUE(work.Log(absent).empty());
  EXPECT_EQ(work.Status(noServer), zstatus::kStarting) << "no server searched: reads as pending";
  EXPECT_EQ(work.Status(noLimit), zstatus::kDone);
  EXPECT_EQ(work.Log(noLimit).back(), "Test - E461 0");
  EXPECT_EQ(work.Status(starting), zstatus::kDone) << "the starting value reads as pending";
  EXPECT_EQ(work.Records(starting).size(), 1u);

  // The request without servers is taken again at every run.
  host.Clear();
  Run();
  EXPECT_EQ(work.Status(noServer), zstatus::kStarting);
  // No server text appears, because this request has no server and the finished ones are not taken
  // again.
  EXPECT_EQ(host.Texts(), (std::vector<std::string>{"E457", "E494"})) << "taken, so the indexes are updated";
}

TEST_F(ZWorkerTest, AQueueWhoseRequestsAreAllDoneIsOnlyOpenedAndClosed) {
  const int done = work.Queue({{Server("Test")}, "2", "2", "2"});
  work.Queue({{Server("Test")}, "2", "2", "9"});
  {
    // A record of the done request that was never indexed stays unfound: no index update.
    CRecordStore records, log, requests;
    ASSERT_EQ(OpenZDatabases(records, log, requests), "");
    ASSERT_GT(records.AddRecord("<245>T</245><9010>^a" + std::to_string(done) + "</9010>", true), 0);
    CloseZDatabases(records, log, requests);
  }
  Run();
  // E494, which ends the runs that took a request, is absent, and the unindexed record stays
  // unfound below.
  EXPECT_EQ(host.Texts(), std::vector<std::string>{"E457"});
  EXPECT_EQ(work.Found(done), 0);
  EXPECT_EQ(work.LastMfn("logz3950"), 0);
  EXPECT_TRUE(host.Finished());
  EXPECT_FALSE(ZWorkerRunning);
}

TEST_F(ZWorkerTest, AStopRequestedBeforeTheRunTakesNothing) {
  const int id = work.Queue({{Server("Test")}, "2", "2"});
  // The flag is set before the run starts, so the run must not clear it on entry. It then ends
  // without even the E457 text.
  ZStopRequested = true;
  Run();
  EXPECT_EQ(work.Status(id), zstatus::kPending);
  EXPECT_TRUE(host.Texts().empty());
  EXPECT_TRUE(host.Finished());
}

TEST_F(ZWorkerTest, ADeletedRequestIsSkipped) {
  const int id = work.Queue({{Server("Test")}, "2", "2"});
  {
    CRecordStore records, log, requests;
    ASSERT_EQ(OpenZDatabases(records, log, requests), "");
    // The second argument 1 locks the record while it is read, as a change to it needs; the
    // deletion takes effect with Write.
    ASSERT_EQ(requests.ReadRecord(id, 1), 0);
    requests.MarkDeleted();
    ASSERT_EQ(requests.Write(true), 0);
    CloseZDatabases(records, log, requests);
  }
  Run();
  EXPECT_TRUE(work.Log(id).empty());
  EXPECT_EQ(host.Texts(), std::vector<std::string>{"E457"});
}
