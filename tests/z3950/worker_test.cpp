// The worker against a real yaz-ztest: limits, log lines, records, statuses and the index.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/config.h"
#include "db/database.h"
#include "z3950/z_records.h"
#include "z_worker_fixture.h"

namespace {

// Runs the worker against a live test server and checks the records, log lines, statuses and index
// entries it leaves. Queue adds a request and returns its id, Run works through what is pending,
// and the results are then read back by that id, since the databases keep earlier requests within
// a test. The queries are mostly plain numbers, which the server answers with that many hits. Only
// fetches a field that must occur exactly once and returns an empty string when it is absent.
std::string Only(const ZTestFields& fields, int tag) {
  EXPECT_EQ(fields.count(tag), 1u) << "field " << tag;
  const auto it = fields.find(tag);
  return it == fields.end() ? std::string() : it->second;
}

}  // namespace

// The number stored is the smaller of limit and hits: 10 of 25, then all 250 under a limit of 500.
// Progress is logged at each full hundred, so 250 records give lines for 100 and 200, and 10 give
// none.
TEST_F(ZWorkerTest, LimitsHitsAndTheLogLinesOfOneServer) {
  struct Case {
    std::string limit, pqf;
    int stored;
    std::vector<std::string> recLines;
  } cases[] = {
      {"10", "25", 10, {}},
      {"500", "250", 250, {"Test - # Rec.: 100", "Test - # Rec.: 200"}},
      {"", "25", 0, {}},  // no limit: maximum 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("limit " + c.limit + " on " + c.pqf);
    const int id = work.Queue({{Server("Test")}, c.limit, c.pqf});
    Run();
    EXPECT_EQ(work.Status(id), zstatus::kDone);
    // The second line holds the query and the third the hit count; they look alike only because
    // the query is the number of hits wanted.
    std::vector<std::string> expected = {"Test - E458 " + Address(), "Test - E459 " + c.pqf, "Test - E460 " + c.pqf};
    expected.insert(expected.end(), c.recLines.begin(), c.recLines.end());
    expected.push_back("Test - E461 " + std::to_string(c.stored));
    EXPECT_EQ(work.Log(id), expected);
    EXPECT_EQ(work.Records(id).size(), static_cast<std::size_t>(c.stored));
    EXPECT_EQ(work.Found(id), c.stored) << "the index finds the request's records by its id";
    const std::string n = std::to_string(id);
    // The brackets hold the server's position and the number of servers, here (1:1).
    EXPECT_EQ(host.Texts(), (std::vector<std::string>{"E454 " + n + " server (1:1)", "E455 " + n, "E457", "E494"}));
    EXPECT_TRUE(host.Finished());
    EXPECT_FALSE(ZWorkerRunning);
    EXPECT_FALSE(ZDatabaseBusy);
    // The host collects texts across runs, so they are cleared before the next case compares the
    // full list.
    host.Clear();
  }
}

TEST_F(ZWorkerTest, ARetrievedRecordKeepsItsFieldsAndNamesItsServerAndRequest) {
  const int id = work.Queue({{Server("Test")}, "1", "1"});
  Run();
  const auto records = work.Records(id);
  ASSERT_EQ(records.size(), 1u);
  const ZTestFields& r = records[0];
  // A MARC leader is 24 characters long.
  EXPECT_EQ(Only(r, ZRetrievedRecord::kLeader).size(), 24u);
  EXPECT_NE(Only(r, 245).find("^a"), std::string::npos) << "subfields as ^ codes";
  EXPECT_TRUE(r.count(1)) << "the control field 001";
  EXPECT_EQ(Only(r, ZRetrievedRecord::kOne), "1");
  EXPECT_EQ(Only(r, ZRetrievedRecord::kSource), "^a" + Address() + "^bTest");
  EXPECT_EQ(Only(r, ZRetrievedRecord::kRequest), "^a" + std::to_string(id));
  EXPECT_FALSE(r.count(ZRetrievedRecord::kInserted));
}

TEST_F(ZWorkerTest, TheIndexFindsExactlyTheRecordsOfEachRequest) {
  const int first = work.Queue({{Server("Test")}, "3", "3"});
  // The limit is below the 7 hits, so the index must count the 5 stored records and not the hits.
  const int second = work.Queue({{Server("Test")}, "5", "7"});
  Run();
  EXPECT_EQ(work.Found(first), 3);
  EXPECT_EQ(work.Found(second), 5);
  EXPECT_EQ(work.Records(first).size(), 3u);
  EXPECT_EQ(work.Found(second + 1), 0);
}

TEST_F(ZWorkerTest, ASecondServerOnAClosedPortFailsTheRequestAfterTheFirstsRecords) {
  // A port with nothing listening makes the connection fail at once, without waiting for a
  // timeout.
  const int closed = ZTestServer::FreePort();
  const int id = work.Queue({{Server("First"), ZWorkArea::Server("Closed", closed)}, "5", "5"});
  Run();
  EXPECT_EQ(work.Records(id).size(), 5u);
  // One failed server is enough to fail the request, though the records of the first server stay
  // stored and indexed.
  EXPECT_EQ(work.Status(id), zstatus::kFailed);
  const auto log = work.Log(id);
  // Four lines come from the first server, with no progress line for only 5 records, and one from
  // the server that could not be reached.
  ASSERT_EQ(log.size(), 5u);
  EXPECT_EQ(log[3], "First - E461 5");
  EXPECT_EQ(log[4].rfind("Closed - ", 0), 0u) << log[4];
  EXPECT_NE(log[4].find(":127.0.0.1:" + std::to_string(closed)), std::string::npos)
      << "YAZ's additional information as the detail: " << log[4];
  const std::string n = std::to_string(id);
  // E455 follows the server that succeeded and E456 the one that failed; the indexes are updated
  // in both cases.
  EXPECT_EQ(host.Texts(), (std::vector<std::string>{"E454 " + n + " server (1:2)", "E455 " + n,
                                                    "E454 " + n + " server (2:2)", "E456 " + n, "E457", "E494"}));
}

TEST_F(ZWorkerTest, AnUnknownDatabaseIsLoggedWithTheServersDiagnostic) {
  const int id = work.Queue({{Server("Test", "nosuchdb")}, "5", "5"});
  Run();
  EXPECT_EQ(work.Status(id), zstatus::kFailed);
  EXPECT_TRUE(work.Records(id).empty());
  const auto log = work.Log(id);
  // The connection and the query are logged before the server answers; the diagnostic then takes
  // the place of the hit count.
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0], "Test - E458 " + Address("nosuchdb"));
  EXPECT_EQ(log[1], "Test - E459 5");
  EXPECT_EQ(log[2], "Test - Database unavailable:nosuchdb") << "diagnostic 109 and its additional information";
}

TEST_F(ZWorkerTest, AFetchThatTimesOutIsARecordNotDelivered) {
  // The timeout of 1 second is well below the server's delay of 4 seconds for a fetch, so the
  // first record cannot arrive in time.
  settings.networkTimeoutSeconds = 1;
  const int id = work.Queue({{Server("Slow", "Default?fetch-delay=4")}, "3", "3"});
  Run();
  EXPECT_EQ(work.Status(id), zstatus::kFailed);
  EXPECT_TRUE(work.Records(id).empty());
  const auto log = work.Log(id);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "Slow - E468");
}

TEST_F(ZWorkerTest, TheProxyOptionIsSetOnlyWhenAProxyIsConfigured) {
  // With a proxy the connection goes to the proxy whatever host the request names; without one
  // it goes to the host itself.
  const int closed = ZTestServer::FreePort();
  const std::string live = "127.0.0.1:" + server.PortText(), dead = "127.0.0.1:" + std::to_string(closed);
  // The last two cases tell the routes apart. A live proxy with a closed host port succeeds, so
  // the connection went to the proxy; a dead proxy with a live host fails, so there is no fallback
  // to the host.
  struct Case {
    std::string proxy;
    int hostPort;
    const char* status;
  } cases[] = {
      {"", server.Port(), zstatus::kDone},
      {"", closed, zstatus::kFailed},
      {live, closed, zstatus::kDone},
      {dead, server.Port(), zstatus::kFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("proxy '" + c.proxy + "', host port " + std::to_string(c.hostPort));
    settings.proxy = c.proxy;
    const int id = work.Queue({{ZWorkArea::Server("Test", c.hostPort)}, "2", "2"});
    Run();
    EXPECT_EQ(work.Status(id), c.status);
    EXPECT_EQ(work.Records(id).size(), c.status == zstatus::kDone ? 2u : 0u);
  }
}

TEST_F(ZWorkerTest, TextFromOutsideOpensNoFieldOfItsOwn) {
  // Brackets are put into each text that comes from outside: server name, database name and query.
  const int id = work.Queue({{Server("Evil<245>x</245>"), Server("Bad<1>", "no<3>db")}, "1", "1<9>"});
  Run();
  const auto records = work.Records(id);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].count(245), 1u) << "only the record's own title";
  EXPECT_EQ(records[0].find(ZRetrievedRecord::kSource)->second, "^a" + Address() + "^bEvil[245]x[/245]");
  const auto log = work.Log(id);
  // Four lines from the first server and three from the second, whose unknown database ends it
  // after the query line. The last index is therefore 6.
  ASSERT_EQ(log.size(), 7u);
  EXPECT_EQ(log[1], "Evil[245]x[/245] - E459 1[9]");
  EXPECT_EQ(log[6], "Bad[1] - Database unavailable:no[3]db") << "the server's additional information too";
  for (const ZTestFields& fields : work.LogRecords(id))
    EXPECT_EQ(fields.size(), 4u) << "the four fields of a log line, no more: " << fields.find(3)->second;
}

TEST_F(ZWorkerTest, TheCharacterMapAppliesToTheRecordsWhenGizmodIsSet) {
  std::filesystem::create_directories(tmp.DriveC() + "/maps");
  {
    CTyxoDatabase gizmo;
    ASSERT_EQ(gizmo.Create("C:\\maps\\gizmod", false), 0);
    gizmo.ResetRecord(0);
    // Field 1 holds the text to look for and field 2 its replacement, so "Collins" in a record
    // becomes "Kollins".
    gizmo.AddField(1, "Collins");
    gizmo.AddField(2, "Kollins");
    ASSERT_EQ(gizmo.Write(true), 0);
    gizmo.Close();
  }
  CTyxoDatabase::SetGizmoFolder("C:\\maps\\");
  // The run without the map comes first and shows the record's own text, so the change in the
  // second run can only come from the setting.
  for (bool attach : {false, true}) {
    SCOPED_TRACE(attach ? "attached" : "not attached");
    settings.attachGizmo = attach;
    const int id = work.Queue({{Server("Test")}, "1", "1"});
    Run();
    const auto records = work.Records(id);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].find(100)->second, attach ? "10^aJack Kollins" : "10^aJack Collins");
  }
  // The folder is set on the class and not on one database, so it would otherwise carry over into
  // later tests.
  CTyxoDatabase::SetGizmoFolder("");
}

// FromConfig takes the proxy text as it is, but uses GIZMOD only as a switch: any folder name
// turns the map on and an empty one leaves it off.
TEST(ZWorkerSettingsTest, TheProxyAndTheCharacterMapComeFromTheSettings) {
  Config().PROXY = "proxy.example:210";
  Config().GIZMOD = "";
  ZWorkerSettings settings = ZWorkerSettings::FromConfig();
  EXPECT_EQ(settings.proxy, "proxy.example:210");
  EXPECT_FALSE(settings.attachGizmo);
  EXPECT_EQ(settings.networkTimeoutSeconds, 30);
  Config().PROXY = "";
  Config().GIZMOD = "C:\\maps\\";
  settings = ZWorkerSettings::FromConfig();
  EXPECT_EQ(settings.proxy, "");
  EXPECT_TRUE(settings.attachGizmo);
  // Config() is shared, so the folder is emptied again; PROXY was already emptied above.
  Config().GIZMOD = "";
}
