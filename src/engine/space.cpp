/*
 * Binds a space to a master file and its lock set, and takes the pair apart again. SetMasterFile
 * closes the old binding first and publishes the new pair only once the files are open; Bound
 * returns a copy whose shared pointers keep both objects alive after a Close.
 */
#include "engine/space.h"

#include <cerrno>
#include <cstring>

#include "engine/char_map.h"
#include "engine/master_file.h"
#include "engine/record_locks.h"
#include "engine/status.h"

namespace tyxo {

Space::Space(int handle) : handle_(handle) {}

Space::~Space() { Close(); }

Space::Binding Space::Bound() const {
  std::lock_guard lock(bindingMutex_);
  return binding_;
}

int Space::Close() {
  Binding old;
  {
    std::lock_guard lock(bindingMutex_);
    // Moved out under the mutex, so unlocking and flushing run without holding it.
    old = std::move(binding_);
    binding_ = {};
  }
  if (old.locks) old.locks->UnlockAll();
  if (old.master && old.master->FlushIfDirty() != kOk) {
    message = "cannot flush " + old.master->Paths().mst + ": " + std::strerror(errno);
    return kIoError;
  }
  return kOk;
}

int Space::SetMasterFile(std::string_view path) {
  message.clear();
  const int closed = Close();
  // Kept even when opening fails, so CreateMasterFile can use the name afterwards.
  masterPath_ = StripMstExtension(path);
  if (masterPath_.empty()) return closed;
  FilePaths paths;
  if (!ResolveDatabase(masterPath_, paths)) {
    message = "the drive of " + masterPath_ + " is not mapped";
    return kCannotOpen;
  }
  std::shared_ptr<MasterFile> master;
  const int rc = MasterFile::Open(paths, master, message);
  if (rc != kOk) return rc;
  auto locks = std::make_shared<LockSet>(paths.xrf);
  std::lock_guard lock(bindingMutex_);
  binding_ = Binding{std::move(master), std::move(locks)};
  return kOk;
}

int Space::CreateMasterFile() {
  // A copy, since SetMasterFile assigns masterPath_ from the view it is given.
  const std::string path = masterPath_;
  Close();
  message.clear();
  if (path.empty()) {
    message = "no master file was named";
    return kCannotOpen;
  }
  FilePaths paths;
  if (!ResolveDatabase(path, paths)) {
    message = "the drive of " + path + " is not mapped";
    return kCannotOpen;
  }
  int rc = MasterFile::Create(paths, message);
  if (rc == kOk) rc = SetMasterFile(path);
  // Both slots are emptied even when creation fails.
  slots_[0] = Record{};
  slots_[1] = Record{};
  return rc;
}

}  // namespace tyxo
