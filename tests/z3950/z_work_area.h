#pragma once
// The Z39.50 work databases of the test's drive C: as a test sees them: queueing requests and
// reading back their status, their retrieved records and their log lines.
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "db/record_store.h"
#include "z3950/z_worker.h"

// One request of the queue; fields left empty are written empty, status nullopt leaves field 7
// out.
struct ZTestRequest {
  std::vector<std::string> servers;  // field 4 occurrences
  std::string limit = "10";
  std::string pqf = "25";
  std::optional<std::string> status = std::string("0");
};

// A fetched record as the test reads it back: its fields by tag, in directory order.
using ZTestFields = std::multimap<int, std::string>;

class ZWorkArea {
 public:
  // "^a127.0.0.1^b" + port + "^c" + database + "^d" + name.
  static std::string Server(const std::string& name, int port, const std::string& database = "Default");

  // Queues a request: its id (the MFN it gets).
  int Queue(const ZTestRequest& request) const;
  // Field 7 of request mfn (nullopt when absent or the record cannot be read).
  std::optional<std::string> Status(int mfn) const;
  // Field 3 of the log records of request id, in MFN order.
  std::vector<std::string> Log(int id) const;
  // Every field of those log records.
  std::vector<ZTestFields> LogRecords(int id) const;
  // Every field of each zrecs record whose 9010 is ^a + id, in MFN order.
  std::vector<ZTestFields> Records(int id) const;
  // Records found by a search of the zrecs inverted file for id.
  int Found(int id) const;
  // The last MFN of a work database (zrecs, logz3950, zsearchs).
  int LastMfn(const std::string& name) const;
};

// The worker's host for tests: every status text in order, and whether it finished.
class RecordingHost final : public ZWorkerHost {
 public:
  void SetStatusText(const std::string& text) override;
  void WorkerFinished() override;
  std::vector<std::string> Texts() const;
  std::string Last() const;
  bool Finished() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> texts_;
  bool finished_ = false;
};
