// CTyxoDatabase: opening and closing, records and fields.
#include "db/database.h"

#include <mutex>
#include <vector>

#include "db/codepage_conversion.h"
#include "db/database_damage.h"
#include "engine/tyxo.h"
#include "platform/prompts.h"

namespace {

constexpr int kTextBuffer = 32768;

// The mutex and the folder are function-local statics, built on first use, so a caller running
// during static initialization still finds them ready. The lock is needed because objects live on
// several threads while the folder is one value for the whole program.
std::mutex& GizmoMutex() {
  static std::mutex m;
  return m;
}
std::string& GizmoFolderValue() {
  static std::string folder;
  return folder;
}

int EngineApplication() {
  // The program starts the engine at start-up; an object used before that starts it itself.
  return TyxoNewApplication();
}

}  // namespace

void CTyxoDatabase::SetGizmoFolder(const std::string& folder) {
  std::lock_guard lock(GizmoMutex());
  GizmoFolderValue() = folder;
}

// Returns a copy made under the lock; a reference would let the caller read the string while
// SetGizmoFolder replaces it.
std::string CTyxoDatabase::GizmoFolder() {
  std::lock_guard lock(GizmoMutex());
  return GizmoFolderValue();
}

void CTyxoDatabase::TakeNewSpace() {
  if (space_ > 0 && spaceUsers_ && spaceUsers_.use_count() == 1) TyxoDeleteSpace(space_);
  space_ = TyxoNewSpace(EngineApplication());
  spaceUsers_ = std::make_shared<int>(space_);
}

int CTyxoDatabase::Open(const std::string& name) {
  TakeNewSpace();
  damage_.clear();
  if (TyxoSetMasterFile(space_, name) < 0) {
    // Must directly follow the failed call: the reason is the space's last engine message, which
    // another operation on the space could replace.
    damage_ = DamageOf(name, space_);
    return -1;
  }
  // The statuses of these two calls are not passed on, so the result 1 speaks for the master file
  // alone.
  TyxoSetFst(space_, "@" + name);
  TyxoSetInvertedFile(space_, name);
  return 1;
}

int CTyxoDatabase::OpenReportingDamage(const std::string& name) {
  const int rc = Open(name);
  if (rc >= 0 || damage_.empty()) return rc;
  platform::ShowMessage(DamagedDatabaseMessage(name, damage_));
  return kDamaged;
}

int CTyxoDatabase::Create(const std::string& name, bool withIndex) {
  TakeNewSpace();
  TyxoSetMasterFile(space_, name);  // the files need not exist yet
  int rc = TyxoCreateMasterFile(space_);
  if (withIndex) {
    TyxoSetInvertedFile(space_, name);
    rc = TyxoCreateInvertedFile(space_);
  }
  return rc;
}

// Empty names detach both files. As copies work in the same space, the files close for them too.
int CTyxoDatabase::Close() {
  TyxoSetMasterFile(space_, "");
  return TyxoSetInvertedFile(space_, "");
}

int CTyxoDatabase::GetLastMfn() {
  TyxoControl control;
  if (TyxoReadControl(space_, control) < 0) return -1;
  // With nextMfn 101 the last MFN is 100.
  return control.nextMfn - 1;
}

int CTyxoDatabase::GetLastMfnChecked() {
  TyxoControl control;
  if (TyxoReadControl(space_, control) < 0) return -1;
  return control.nextMfn - 1;
}

int CTyxoDatabase::ForceUnlock() { return TyxoForceUnlock(space_); }

int CTyxoDatabase::Read(int mfn, bool lock) {
  TyxoControl control;
  // The control record is read anew on each call, so records added meanwhile count. If it cannot
  // be read, the range check is skipped and the engine's own status decides.
  if (TyxoReadControl(space_, control) >= 0 && mfn >= control.nextMfn) return -1;
  return lock ? TyxoReadRecordLocked(space_, 0, mfn) : TyxoReadRecord(space_, 0, mfn);
}

int CTyxoDatabase::UnlockRecord() { return space_ > 0 ? TyxoUnlockRecord(space_) : 0; }

int CTyxoDatabase::Write(bool unlock) { return unlock ? TyxoWriteRecordUnlock(space_, 0) : TyxoWriteRecord(space_, 0); }

int CTyxoDatabase::ResetRecord(int slot) { return TyxoResetRecord(space_, slot); }

// The command "d." marks the whole record, unlike the "d*" in DeleteField, which removes its
// fields.
int CTyxoDatabase::MarkDeleted() { return TyxoUpdateFields(space_, 0, "d."); }

int CTyxoDatabase::Undelete() { return TyxoUndeleteRecord(space_, 0); }

int CTyxoDatabase::RestoreBackup() { return TyxoCopyRecord(space_, 1, space_, 0); }

int CTyxoDatabase::SetMfn(int mfn, int slot) { return TyxoUpdateFields(space_, slot, "=" + std::to_string(mfn)); }

int CTyxoDatabase::Dump(char* buffer, int size) { return TyxoDumpRecord(space_, buffer, size); }

int CTyxoDatabase::GetCurrentMfn() { return TyxoGetRecordMfn(space_, 0); }

int CTyxoDatabase::GetOccurrenceCount(int tag) { return TyxoCountOccurrences(space_, tag); }

int CTyxoDatabase::GetRecordLength() {
  TyxoLeader leader;
  const int rc = TyxoReadLeader(space_, leader);
  return rc < 0 ? rc : leader.length;
}

int CTyxoDatabase::GetField(int tag, int, int occ, char* buffer, int size) {
  const int rc = TyxoGetField(space_, tag, occ, buffer, size);
  // Converting in place works because one byte becomes one byte, so rc remains the right length.
  // For 0 or an error the buffer is left as the engine left it.
  if (rc > 0) ConvertDbToWindows(buffer, buffer);
  return rc;
}

int CTyxoDatabase::GetFieldAt(int, int pos, char* buffer, int size) {
  const int rc = TyxoGetFieldAt(space_, pos, buffer, size);
  if (rc > 0) ConvertDbToWindows(buffer, buffer);
  return rc;
}

int CTyxoDatabase::GetFieldAtWithTag(int, int pos, char* buffer, int size, int* tag) {
  std::vector<TyxoDirectoryEntry> entries;
  // Passing pos as both first and last limits the directory to that one entry; without such an
  // entry the tag is reported as 0.
  const int n = TyxoReadDirectory(space_, pos, pos, entries);
  if (tag) *tag = n > 0 ? entries[0].tag : 0;
  return GetFieldAt(0, pos, buffer, size);
}

int CTyxoDatabase::GetSubfield(int tag, int occ, const char* code, char* buffer, int size) {
  // Only the first character of code counts; null and "" both become a zero character.
  const char c = code ? code[0] : '\0';
  const int rc = TyxoGetSubfield(space_, tag, occ, c, buffer, size);
  if (rc > 0) ConvertDbToWindows(buffer, buffer);
  return rc;
}

void CTyxoDatabase::ReadLeaderFields(std::string& pos05, std::string& pos06, std::string& pos07, std::string& pos17,
                                     std::string& pos18, int base) {
  std::vector<char> buffer(kTextBuffer);
  // The position is added to base to give the tag: base 900 reads 905, 906, 907, 917 and 918. The
  // calls share one buffer, so each text is copied out before the next read.
  auto read = [&](int position) {
    const int rc = GetField(base + position, 0, 1, buffer.data(), kTextBuffer - 1);
    return rc < 0 ? std::string() : std::string(buffer.data());
  };
  pos05 = read(5);
  pos06 = read(6);
  pos07 = read(7);
  pos17 = read(17);
  pos18 = read(18);
}

int CTyxoDatabase::AddField(int tag, const std::string& text) {
  return TyxoAddField(space_, 0, tag, ConvertWindowsToDb(text));
}

int CTyxoDatabase::DeleteField(int tag, int occ) {
  const int rc = tag == -1 ? TyxoUpdateFields(space_, 0, "d*") : TyxoDeleteField(space_, 0, tag, occ);
  // Errors pass through; other results become 0.
  return rc < 0 ? rc : 0;
}

int CTyxoDatabase::ReplaceOccurrence(int tag, int occ, const std::string& text) {
  const int rc = TyxoReplaceField(space_, 0, tag, occ, ConvertWindowsToDb(text));
  if (rc < 0) return rc;
  return TyxoSortFields(space_, 0);
}

int CTyxoDatabase::InsertOccurrence(int tag, const std::string& text, int occ) {
  // Counted before the new text is added, so that the loop below moves the old occurrences only.
  // One pass more would send the new text to the end as well.
  const int n = TyxoCountOccurrences(space_, tag);
  if (n < 0) return n;
  int rc = TyxoAddField(space_, 0, tag, ConvertWindowsToDb(text));
  if (rc < 0) return rc;
  TyxoSortFields(space_, 0);
  // The occurrences from occ on move behind the new text, to the end of the record, as stored.
  if (occ < 1) occ = 1;
  // The index stays at occ because each move brings the next occurrence into that place. Inserting
  // X at 2 into A B C starts from A B C X, then gives A C X B and finally A X B C. With occ above
  // n nothing moves and X stays last.
  for (int k = occ; k <= n; ++k) {
    rc = TyxoMoveFieldToEnd(space_, 0, tag, occ);
    if (rc < 0) return rc;
  }
  return 0;
}

int CTyxoDatabase::DeleteOccurrenceWithValue(int tag, const std::string& code, const std::string& value) {
  std::vector<char> buffer(kTextBuffer);
  const int n = TyxoCountOccurrences(space_, tag);
  for (int occ = 1; occ <= n; ++occ) {
    const int rc = code.empty() ? GetField(tag, 0, occ, buffer.data(), kTextBuffer - 1)
                                : GetSubfield(tag, occ, code.c_str(), buffer.data(), kTextBuffer - 1);
    if (rc < 0) continue;
    // The buffer already holds Windows text, so value must be in that code page too; the match is
    // exact, including case. Returning at once matters, since a deletion renumbers the later
    // occurrences.
    if (value == buffer.data()) return DeleteField(tag, occ);
  }
  return 0;
}

int CTyxoDatabase::SortFields() { return TyxoSortFields(space_, 0); }

int CTyxoDatabase::AttachGizmo() { return TyxoSetGizmo(space_, GizmoFolder() + "gizmod"); }
