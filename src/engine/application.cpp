#include "engine/application.h"

#include <sys/resource.h>

#include <atomic>
#include <map>
#include <mutex>

#include "engine/master_file.h"
#include "engine/space.h"
#include "engine/status.h"

namespace tyxo {
namespace {

struct EngineState {
  std::mutex mutex;
  int app = 0;       // the live application's handle, 0 when none
  int lastApp = 0;   // handles are not reused, so a stale one is refused
  int lastSpace = 0;
  std::map<int, std::shared_ptr<Space>> spaces;
};

EngineState& State() {
  static EngineState s;
  return s;
}

// Atomic because AppOption reads it without taking the table's mutex.
std::atomic<int> option{0};

void RaiseOpenFileLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

}  // namespace

int NewApplication() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (s.app == 0) {
    RaiseOpenFileLimit();
    // The counter survives DeleteApplication: after handle 1 is deleted the next application gets
    // 2, and 1 is refused.
    s.app = ++s.lastApp;
  }
  return s.app;
}

int DeleteApplication(int app) {
  auto& s = State();
  std::map<int, std::shared_ptr<Space>> spaces;
  {
    std::lock_guard lock(s.mutex);
    if (app <= 0 || app != s.app) return kBadHandle;
    s.app = 0;
    spaces.swap(s.spaces);
  }
  option = 0;
  // Flushed while the spaces still hold the files, so that a failure is heard here.
  const int flushed = MasterFile::FlushAll();
  spaces.clear();  // closes what no other thread still holds
  return flushed;
}

int CurrentApplication() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  return s.app;
}

int SetAppOption(int app, int value) {
  {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (app <= 0 || app != s.app) return kBadHandle;
  }
  if (value != 0 && value != 1) return kBadArgument;
  option = value;
  // The end of a batch: every write since option 1 reaches the disk, or the caller hears of it.
  if (value == 0) return MasterFile::FlushAll();
  return kOk;
}

int AppOption() { return option; }

int NewSpace(int app) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (app <= 0 || app != s.app) return kBadHandle;
  const int handle = ++s.lastSpace;
  s.spaces[handle] = std::make_shared<Space>(handle);
  return handle;
}

int DeleteSpace(int space) {
  auto& s = State();
  std::shared_ptr<Space> gone;
  {
    std::lock_guard lock(s.mutex);
    auto it = s.spaces.find(space);
    if (it == s.spaces.end()) return kBadHandle;
    gone = std::move(it->second);
    s.spaces.erase(it);
  }
  {
    // Wait for an operation another thread may still run on it, then close it.
    std::lock_guard lock(gone->Mutex());
    return gone->SetMasterFile("");
  }
}

std::shared_ptr<Space> FindSpace(int space) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  auto it = s.spaces.find(space);
  return it == s.spaces.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<Space>> AllSpaces() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  std::vector<std::shared_ptr<Space>> out;
  out.reserve(s.spaces.size());
  for (auto& [handle, space] : s.spaces) out.push_back(space);
  return out;
}

}  // namespace tyxo
