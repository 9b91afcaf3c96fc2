/*
 * Holds one engine space from construction to destruction and reads a definition database through
 * it. A caller opens the master file first, then walks MFNs with LastMfn and Read, and takes
 * fields from the current slot with Current or FirstField once ContentRead accepts the status. The
 * list of damaged databases already reported is shared by all objects in the process, under a
 * mutex.
 */
#include "db/definition_space.h"

#include <mutex>
#include <set>

#include "db/database_damage.h"
#include "engine/status.h"
#include "engine/tyxo.h"
#include "platform/codepage.h"
#include "platform/prompts.h"

DefinitionSpace::DefinitionSpace() : space_(TyxoNewSpace(TyxoNewApplication())) {}

DefinitionSpace::~DefinitionSpace() {
  // A handle of 0 or below means no space was obtained, so there is nothing to close or give back.
  if (space_ <= 0) return;
  TyxoSetMasterFile(space_, "");
  TyxoSetInvertedFile(space_, "");
  TyxoDeleteSpace(space_);
}

bool DefinitionSpace::OpenMaster(const std::string& path) {
  return space_ > 0 && TyxoSetMasterFile(space_, path) >= 0;
}

namespace {

// The damaged definition databases already reported.
std::mutex g_reportedMutex;
std::set<std::string>& Reported() {
  static std::set<std::string> paths;
  return paths;
}

}  // namespace

bool DefinitionSpace::OpenDefinitions(const std::string& path) {
  const bool opened = OpenMaster(path);
  const std::string key = platform::UpperWin1252(path);
  // Damage is looked up only after a failed open. A database that fails for another reason gives
  // an empty text and returns false without a message.
  std::string damage = opened ? std::string() : DamageOf(path, space_);
  {
    std::lock_guard lock(g_reportedMutex);
    // Forgetting the path here is what lets later damage be reported again. The key is
    // upper-cased, so spellings that differ only in case share one entry.
    if (damage.empty()) {
      Reported().erase(key);
      return opened;
    }
    if (!Reported().insert(key).second) return false;
  }
  // Shown after the inner block has released the mutex, so an open message does not hold up other
  // threads.
  platform::ShowMessage(DamagedDatabaseMessage(path, damage));
  return false;
}

void DefinitionSpace::OpenIndex(const std::string& path) {
  TyxoSetFst(space_, "@" + path);
  TyxoSetInvertedFile(space_, path);
}

int DefinitionSpace::LastMfn() {
  TyxoControl control;
  if (TyxoReadControl(space_, control) < 0) return -1;
  // The control record holds the next free MFN: 58 gives 57, and 1 gives 0, so a loop from MFN 1
  // does not run.
  return control.nextMfn - 1;
}

int DefinitionSpace::Read(int mfn) { return TyxoReadRecord(space_, 0, mfn); }

bool DefinitionSpace::ContentRead(int status) {
  return status == tyxo::kOk || status == tyxo::kLocked || status == tyxo::kDeleted;
}

tyxo::Record DefinitionSpace::Current() {
  tyxo::Record record;
  TyxoLeader leader;
  if (TyxoReadLeader(space_, leader) < 0 || leader.fieldCount <= 0) return record;
  std::vector<TyxoDirectoryEntry> directory;
  int n = TyxoReadDirectory(space_, 1, leader.fieldCount, directory);
  std::string buffer;
  for (int pos = 1; pos <= n && pos <= static_cast<int>(directory.size()); ++pos) {
    const TyxoDirectoryEntry& e = directory[static_cast<size_t>(pos - 1)];
    // A buffer of the field's own length, so that no field is cut.
    buffer.assign(static_cast<size_t>(e.length) + 1, '\0');
    int got = TyxoGetFieldAt(space_, pos, buffer.data(), static_cast<int>(buffer.size()));
    // A field that yields no text is still added with its tag, so the occurrence count stays
    // right.
    record.fields.push_back({e.tag, buffer.substr(0, got > 0 ? static_cast<size_t>(got) : 0)});
  }
  return record;
}

int DefinitionSpace::FirstField(std::string& out) {
  std::string buffer(32768, '\0');
  int got = TyxoGetFieldAt(space_, 1, buffer.data(), 32767);
  out = got > 0 ? buffer.substr(0, static_cast<size_t>(got)) : std::string();
  return got;
}
