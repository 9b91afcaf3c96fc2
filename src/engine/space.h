#pragma once
// Internal to src/engine: a space is one open database with its record slots. Spaces are numbered
// (handles > 0) and kept in the process-wide table of application.h; the Tyxo* operations find them
// by handle.
//
// A space is used by one thread at a time; every operation holds Mutex() (recursive, so that a
// module working on a space may call engine operations on it). The binding to the master file
// has a lock of its own, because TyxoForceUnlock releases the locks of other spaces from any
// thread.
//
// Modules add their state as members: `format` (the compiled format) and `index` (the inverted
// file, index definition and search state), reached through space_members.h. The paths given for the index are kept here, also
// when the files are absent, so that create calls can follow. A module reads the current record
// as a tyxo::Record while it holds the space:
//   auto space = tyxo::FindSpace(handle);           // application.h; null: no such space
//   std::lock_guard hold(space->Mutex());
//   const tyxo::Record& current = space->Slot(0);
// and reads every record of the master file through a RecordSource (record_source.h).
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/record.h"

namespace tyxo {

class CharMap;
class LockSet;
class MasterFile;

// A module's own state in a space; the space owns it and drops it when the space goes.
class SpaceMember {
 public:
  virtual ~SpaceMember() = default;
};

class Space {
 public:
  explicit Space(int handle);
  ~Space();
  Space(const Space&) = delete;
  Space& operator=(const Space&) = delete;

  int Handle() const { return handle_; }
  std::recursive_mutex& Mutex() { return mutex_; }

  // Slot 0 is the current record, slot 1 the backup.
  static bool ValidSlot(int slot) { return slot == 0 || slot == 1; }
  Record& Slot(int slot) { return slots_[slot]; }
  const Record& Slot(int slot) const { return slots_[slot]; }

  // Opens the database at path (Windows form or host path, ".mst" optional in any case); an
  // empty path closes. The path is kept even when the files are absent. Closing releases every
  // lock the space holds and flushes writes made under option 1 (kIoError when that fails).
  int SetMasterFile(std::string_view path);
  // Creates the database at the path last given (or empties it) and opens it; both slots
  // become empty new records.
  int CreateMasterFile();
  const std::string& MasterPath() const { return masterPath_; }

  // The open master file and this space's locks on it; both null when none is open.
  struct Binding {
    std::shared_ptr<MasterFile> master;
    std::shared_ptr<LockSet> locks;
  };
  Binding Bound() const;

  std::string message;                     // the last diagnostic, for tools and logs
  std::shared_ptr<const CharMap> charMap;  // TyxoSetGizmo
  std::string fstPath;                     // TyxoSetFst, without "@"
  std::string indexAuxPath;                // TyxoSetIndexAux, without "@"
  std::string invertedPath;                // TyxoSetInvertedFile
  std::unique_ptr<SpaceMember> format;
  std::unique_ptr<SpaceMember> index;

 private:
  int Close();

  const int handle_;
  std::recursive_mutex mutex_;
  Record slots_[2];
  std::string masterPath_;
  mutable std::mutex bindingMutex_;
  Binding binding_;
};

}  // namespace tyxo
