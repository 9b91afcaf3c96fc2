// Z39.50 retrieval throughput.
//
//   z3950_bench [records]          (default 500)
//
// Starts a yaz-ztest on a free local port, queues one request for that many records in the work
// databases of a temporary drive C:, and runs the worker once over it: connect, search, fetch
// every record, pass it through the scratch database into zrecs.mst, write the log and update the
// two indexes. Three runs, each on a fresh request; the best counts. Records per second are
// printed for the whole run.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "db/codepage_conversion.h"
#include "db/record_store.h"
#include "z3950/z_databases.h"
#include "z3950/z_records.h"
#include "z3950/z_worker.h"
#include "ztest_server.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class QuietHost final : public ZWorkerHost {
 public:
  void SetStatusText(const std::string&) override {}
  void WorkerFinished() override {}
};

int Queue(int port, int count) {
  CRecordStore records, log, requests;
  if (!OpenZDatabases(records, log, requests).empty()) return 0;
  const std::string id = std::to_string(requests.GetLastMfn() + 1);
  const std::string n = std::to_string(count);
  const int mfn = requests.AddRecord("<1>" + id + "</1><2>" + GetLocalTimeText() + "</2><3>bench</3><4>^a127.0.0.1^b" +
                                         std::to_string(port) + "^cDefault^dBench</4><5>" + n + "</5><6>" + n +
                                         "</6><7>0</7>",
                                     true);
  CloseZDatabases(records, log, requests);
  return mfn;
}

int Stored(int id) {
  CRecordStore records, log, requests;
  OpenZDatabases(records, log, requests);
  const int found = records.Search(std::to_string(id));
  CloseZDatabases(records, log, requests);
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 500;
  char pattern[] = "/tmp/z3950-bench-XXXXXX";
  if (!::mkdtemp(pattern)) return 1;
  const fs::path root = pattern;
  fs::create_directories(root / "c");
  ::setenv("QUORVEL_DRIVE_C", (root / "c").c_str(), 1);
  SetCodePageFiles("", "");
  int rc = 0;
  {
    ZTestServer server((root / "ztest.log").string());
    if (!server.Running()) {
      std::fprintf(stderr, "yaz-ztest did not start\n");
      rc = 1;
    }
    double best = -1;
    for (int run = 0; run < 3 && rc == 0; ++run) {
      const int id = Queue(server.Port(), count);
      QuietHost host;
      ZWorkerSettings settings;
      const auto start = Clock::now();
      RunZRetrieval(host, settings);
      const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
      if (Stored(id) != count) {
        std::fprintf(stderr, "run %d stored %d of %d records\n", run + 1, Stored(id), count);
        rc = 1;
      }
      if (best < 0 || seconds < best) best = seconds;
    }
    if (rc == 0)
      std::printf("%-44s %9d records %8.3f s %12.0f records/s\n", "fetch, store, log and index (best of 3)", count,
                  best, best > 0 ? count / best : 0.0);
  }
  fs::remove_all(root);
  return rc;
}
