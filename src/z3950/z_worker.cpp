#include "z3950/z_worker.h"

#include <chrono>
#include <thread>
#include <vector>

#include "app/worker_flags.h"
#include "db/message_entries.h"
#include "db/message_table.h"
#include "engine/status.h"
#include "z3950/z_busy_guard.h"
#include "z3950/z_databases.h"
#include "z3950/z_records.h"
#include "z3950/z_search_server.h"

namespace {

constexpr int kTextSize = 1024;
constexpr int kFinalLockTries = 5;

bool Stopping() { return ZStopRequested.load(); }

// One pass through the queue.
class ZRetrievalRun {
 public:
  ZRetrievalRun(ZWorkerHost& host, const ZWorkerSettings& settings) : host_(host), settings_(settings) {}

  void Run() {
    const std::string failed = OpenZDatabases(records_, log_, requests_);
    if (!failed.empty()) {
      host_.SetStatusText(Msg(msg::kZWorkDatabaseFailed) + failed);
    } else if (!Stopping()) {
      WorkThroughQueue();
      if (taken_) {
        if (!endedEarly_) host_.SetStatusText(Msg(msg::kZUpdatingIndexes));
        UpdateZIndexes(records_, log_);
      }
    }
    CloseZDatabases(records_, log_, requests_);
  }

 private:
  enum class Outcome { kNext, kEnd };  // go on with the next request, or end the run

  void WorkThroughQueue() {
    for (int i = 1;; ++i) {
      if (i > requests_.GetLastMfn()) {
        if (!Stopping()) host_.SetStatusText(Msg(msg::kReady));
        return;
      }
      if (Request(i) == Outcome::kEnd) {
        endedEarly_ = true;
        return;
      }
      if (Stopping()) return;
    }
  }

  // Occurrence 1 of a field of the request's current record (Windows text), up to 1024 bytes.
  std::string Field(int tag) {
    buffer_.assign(kTextSize + 1, '\0');
    return requests_.GetField(tag, 0, 1, buffer_.data(), kTextSize) > 0 ? std::string(buffer_.data()) : std::string();
  }
  std::string Subfield(int occ, const char* code) {
    buffer_.assign(kTextSize + 1, '\0');
    return requests_.GetSubfield(ZRequestRecord::kServer, occ, code, buffer_.data(), kTextSize) > 0
               ? std::string(buffer_.data())
               : std::string();
  }

  // Writes the status into the locked request i and releases the lock.
  void WriteStatus(const char* status) {
    requests_.ReplaceOccurrence(ZRequestRecord::kStatus, 1, status);
    if (requests_.Write(true) != 0) requests_.UnlockRecord();
  }

  Outcome Request(int i) {
    // A plain read of a record another holder has locked still gives its content.
    if (Stopping()) return Outcome::kNext;
    const int read = requests_.ReadRecord(i, 0);
    if ((read != 0 && read != tyxo::kLocked) || Stopping()) return Outcome::kNext;
    if (requests_.GetOccurrenceCount(ZRequestRecord::kStatus) <= 0 || Stopping()) return Outcome::kNext;
    if (zstatus::Value(Field(ZRequestRecord::kStatus)) != 0) return Outcome::kNext;

    const int locked = LockWaitingWhileHeld(i);
    if (locked == tyxo::kLocked) return LockFailure();
    if (locked != 0) {
      requests_.UnlockRecord();  // the request went away meanwhile (deleted): nothing to take
      return Outcome::kNext;
    }
    WriteStatus(zstatus::kTaken);
    taken_ = true;

    std::string working = zstatus::kStarting;
    std::string scratchProblem;
    const int servers = requests_.GetOccurrenceCount(ZRequestRecord::kServer);
    for (int j = 1; j <= servers && !Stopping() && scratchProblem.empty(); ++j) {
      const std::string database = Subfield(j, "c"), host = Subfield(j, "a"), port = Subfield(j, "b"),
                        name = Subfield(j, "d");
      const std::string query = Field(ZRequestRecord::kPqf), id = Field(ZRequestRecord::kId);
      const int maximum = zstatus::Value(Field(ZRequestRecord::kLimit));
      host_.SetStatusText(Msg(msg::kZSearchingRequest) + id + " server (" + std::to_string(j) + ":" +
                          std::to_string(servers) + ")");
      if (ZSearchServer(host, port, database, query, maximum, id, name, records_, log_, settings_, &scratchProblem)) {
        host_.SetStatusText(Msg(msg::kZRequestDone) + id);
        if (working != zstatus::kFailed) working = zstatus::kDone;
      } else {
        host_.SetStatusText(Msg(msg::kZRequestFailed) + id);
        working = zstatus::kFailed;
      }
    }

    if (FinalLock(i) != 0) return LockFailure();
    WriteStatus(working.c_str());
    if (!scratchProblem.empty()) {
      host_.SetStatusText(Msg(msg::kZWorkDatabaseFailed) + scratchProblem);
      return Outcome::kEnd;
    }
    return Outcome::kNext;
  }

  // The locked read of request i, tried again while another holder has it, until a stop is
  // requested or the bound passes: the last answer.
  int LockWaitingWhileHeld(int i) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(settings_.waitBoundMillis);
    for (;;) {
      const int rc = requests_.ReadRecord(i, 1);
      if (rc != tyxo::kLocked || Stopping() || std::chrono::steady_clock::now() >= deadline) return rc;
      Pause();
    }
  }

  // At most five locked reads, tried again only while another holder has it.
  int FinalLock(int i) {
    int rc = requests_.ReadRecord(i, 1);
    for (int tries = 1; rc == tyxo::kLocked && tries < kFinalLockTries && !Stopping(); ++tries) {
      Pause();
      rc = requests_.ReadRecord(i, 1);
    }
    return rc;
  }

  Outcome LockFailure() {
    host_.SetStatusText(Msg(msg::kZRequestLocked));
    return Outcome::kEnd;
  }

  void Pause() const { std::this_thread::sleep_for(std::chrono::milliseconds(settings_.retryPauseMillis)); }

  ZWorkerHost& host_;
  const ZWorkerSettings& settings_;
  CRecordStore records_, log_, requests_;
  std::vector<char> buffer_;
  bool taken_ = false;
  bool endedEarly_ = false;
};

}  // namespace

void RunZRetrieval(ZWorkerHost& host, const ZWorkerSettings& settings) {
  ZWorkerRunning = true;
  ZRetrievalRun(host, settings).Run();
  ZWorkerRunning = false;
  host.WorkerFinished();
}

void UpdateZIndexes(CRecordStore& records, CRecordStore& log) {
  ZBusyGuard busy;
  for (CRecordStore* store : {&records, &log}) {
    const int last = store->GetLastMfn();
    if (last > 0) store->UpdateInvertedFile(1, last);
  }
}
