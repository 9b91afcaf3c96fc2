#include "engine/index/wal_checkpointer.h"

#include <pthread.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace tyxo::ix {
namespace {

// A commit that leaves the WAL at least this many pages long asks for a background checkpoint.
constexpr int kCheckpointPages = 1000;
// Passes of one checkpoint request, at most, while writers keep committing.
constexpr int kCatchUpPasses = 200;

class Checkpointer {
 public:
  static Checkpointer& Instance() {
    static Checkpointer instance;
    return instance;
  }

  // Takes only the queue's lock, which no checkpoint holds: a commit never waits for one.
  void Request(const std::string& path) {
    std::lock_guard lock(mutex_);
    for (const std::string& p : queue_)
      if (p == path) return;
    queue_.push_back(path);
    if (!running_) {
      thread_ = std::thread([this] { Run(); });
      running_ = true;
    }
    wake_.notify_all();
  }

  void WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
  }

  ~Checkpointer() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
      wake_.notify_all();
    }
    if (thread_.joinable()) thread_.join();
  }

 private:
  Checkpointer() {
    pthread_atfork(
        [] {
          Instance().work_.lock();
          Instance().mutex_.lock();
        },
        [] {
          Instance().mutex_.unlock();
          Instance().work_.unlock();
        },
        [] { Instance().AfterForkInChild(); });
  }

  // The thread did not come along: forget it (never join it) and its queue.
  void AfterForkInChild() {
    if (thread_.joinable()) new std::thread(std::move(thread_));  // deliberately leaked
    running_ = false;
    busy_ = false;
    queue_.clear();
    mutex_.unlock();
    work_.unlock();
  }

  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      if (stop_) return;
      std::string path = queue_.front();
      queue_.pop_front();
      busy_ = true;
      lock.unlock();
      // While the work lock is held, a fork waits until the checkpoint's connection is closed.
      std::unique_lock work(work_);
      sqlite3* db = nullptr;
      // Reading the header first puts the new connection in WAL mode.
      if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK &&
          sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr) == SQLITE_OK) {
        // Until a pass finds nothing left to copy; the writers' next transaction then restarts
        // the WAL.
        for (int pass = 0; pass < kCatchUpPasses; ++pass) {
          int log = 0, copied = 0;
          if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &log, &copied) != SQLITE_OK ||
              log <= 0 || copied >= log)
            break;
          std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
      }
      sqlite3_close_v2(db);
      work.unlock();
      lock.lock();
      busy_ = false;
      if (queue_.empty()) idle_.notify_all();
    }
  }

  std::mutex mutex_;  // the queue and the flags
  std::mutex work_;   // held while a checkpoint's connection is open
  std::condition_variable wake_, idle_;
  std::deque<std::string> queue_;
  std::thread thread_;
  bool running_ = false;
  bool busy_ = false;
  bool stop_ = false;
};

int OnCommit(void* arg, sqlite3*, const char*, int pages) {
  if (pages >= kCheckpointPages) Checkpointer::Instance().Request(*static_cast<const std::string*>(arg));
  return SQLITE_OK;
}

}  // namespace

void UseBackgroundCheckpoints(sqlite3* db, const std::string* hostPath) {
  Checkpointer::Instance();  // registers the fork handlers before any checkpoint can run
  sqlite3_wal_hook(db, OnCommit, const_cast<std::string*>(hostPath));
}

void CheckpointNow(sqlite3* db) {
  sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  // Waits for readers only as long as the connection's busy timeout allows; a WAL still in use
  // is cut short by the next write instead.
  sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

void WaitForCheckpoints() { Checkpointer::Instance().WaitIdle(); }

}  // namespace tyxo::ix
