// CRecordStore: the work folder, records, the copy into a catalogue and the index.
#include "db/record_store.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "db/codepage_conversion.h"
#include "engine/tyxo.h"
#include "platform/paths.h"

namespace {

// GetWorkFolder resolves the same folder through a second literal without the trailing backslash;
// the two must change together.
constexpr const char* kWorkFolder = "C:\\Temp\\";
constexpr int kNoLeaderBase = 9999;
// The leader positions that become the catalogue's leader fields.
constexpr int kLeaderPositions[] = {5, 6, 7, 17, 18};
constexpr auto kBusyPause = std::chrono::milliseconds(5);

// Any failure of stat counts as "no folder", whatever its cause; a symbolic link to a directory
// counts as a folder, since stat follows links.
bool IsFolder(const std::string& host) {
  struct stat st;
  return ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Runs step until it answers anything but busy; a busy answer is tried again after a short pause
// until the deadline passes or the stop flag rises.
template <class Step>
int UntilNotBusy(Step step, std::chrono::steady_clock::time_point deadline, const std::atomic<bool>* stop) {
  for (;;) {
    const int rc = step();
    if (rc != tyxo::kBusy) return rc;
    // Tested after the step, so the step runs at least once even when the deadline has passed or
    // the stop flag is already up.
    if (std::chrono::steady_clock::now() >= deadline || (stop && stop->load())) return rc;
    std::this_thread::sleep_for(kBusyPause);
  }
}

}  // namespace

std::string GetWorkFolder(std::string* problem) {
  if (problem) problem->clear();
  const std::optional<std::string> host = platform::ResolvePath("C:\\Temp");
  if (!host) {
    if (problem) *problem = std::string("The work folder ") + kWorkFolder + " cannot be created: drive C: is not mapped.";
    return kWorkFolder;
  }
  // The folder may appear between the first check and mkdir, for instance made by another process.
  // EEXIST is therefore accepted when a folder is there now, but a plain file of that name stays
  // an error.
  if (!IsFolder(*host) && ::mkdir(host->c_str(), 0700) != 0 && !(errno == EEXIST && IsFolder(*host))) {
    if (problem)
      *problem = std::string("The work folder ") + kWorkFolder + " (" + *host + ") cannot be created: " + std::strerror(errno) + ".";
  }
  return kWorkFolder;
}

CRecordStore::CRecordStore() : fieldBuffer_(kFieldBufferSize, '\0') {}

int CRecordStore::OpenMaster(const std::string& name) {
  TakeNewSpace();
  damage_.clear();
  return TyxoSetMasterFile(space_, name);
}

int CRecordStore::ReadRecord(int mfn, int lock) {
  return lock == 1 ? TyxoReadRecordLocked(space_, 0, mfn) : TyxoReadRecord(space_, 0, mfn);
}

int CRecordStore::ReadLast(int lock) {
  const int last = GetLastMfn();
  // With 57 as the last MFN this call reads 57 and leaves 56 for ReadPrevious.
  cursor_ = last - 1;
  return ReadRecord(last, lock);
}

int CRecordStore::ReadPrevious(int lock) {
  const int rc = ReadRecord(cursor_, lock);
  // The cursor moves even when the read failed, so a repeated call goes on to the next lower MFN
  // and does not retry.
  --cursor_;
  return rc;
}

int CRecordStore::AddRecord(const std::string& text, bool lock, const std::atomic<bool>* stop) {
  // One deadline covers both the wait for a new MFN and the wait for the write; the second step
  // gets only what the first has left.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAddRecordWaitMillis);
  const int mfn = lock ? UntilNotBusy([&] { return TyxoNewRecordLocked(space_, 0); }, deadline, stop)
                       : TyxoNewRecord(space_, 0);
  if (mfn <= 0) return mfn;
  int rc = TyxoLoadRecordText(space_, ConvertWindowsToDb(text));
  if (rc >= 0) rc = TyxoSortFields(space_, 0);
  if (rc >= 0) {
    rc = lock ? UntilNotBusy([&] { return TyxoWriteRecordUnlock(space_, 0); }, deadline, stop)
              : TyxoWriteRecord(space_, 0);
  }
  if (rc < 0) {
    // The lock on the MFN handed out goes with the record that was not written.
    if (lock) TyxoUnlockRecord(space_);
    return rc;
  }
  return mfn;
}

int CRecordStore::CopyToCatalogue(int mfn, CTyxoDatabase target, int ldr) {
  int rc = Read(mfn, false);
  if (rc != 0) return rc;
  std::vector<char> dump(kFieldBufferSize, '\0');
  rc = Dump(dump.data(), kFieldBufferSize - 1);
  if (rc < 0) return rc;
  // Both databases keep the same code page: the dump goes over raw.
  rc = TyxoLoadRecordText(target.GetSpace(), std::string_view(dump.data(), static_cast<std::size_t>(rc)));
  if (rc < 0) return rc;
  target.DeleteField(3000, 0);
  target.DeleteField(3001, 0);
  if (ldr == kNoLeaderBase) return 0;
  // Read from this store's current record, which is still the work record, so taking 3000 out of
  // the target has not lost the leader.
  const std::string leader = FieldText(3000);
  for (int position : kLeaderPositions) {
    // With ldr 900 and a leader of 10 characters, positions 5, 6 and 7 give fields 905, 906 and
    // 907, while 17 and 18 are skipped.
    if (static_cast<std::size_t>(position) < leader.size())
      target.AddField(ldr + position, std::string(1, leader[static_cast<std::size_t>(position)]));
  }
  return 0;
}

int CRecordStore::UpdateInvertedFile(int from, int to) { return TyxoUpdateIndexRange(space_, from, to); }

int CRecordStore::ReindexAll() {
  // The results are kept and tested at the end because calls placed inside the || condition would
  // be skipped after the first failure.
  const int range = TyxoReindexRange(space_, 1, 9999999);
  const int stepA = TyxoReindexStepA(space_);
  const int stepB = TyxoReindexStepB(space_);
  return range < 0 || stepA < 0 || stepB < 0 ? -1 : 0;
}

int CRecordStore::IsUnlocked() {
  TyxoControl control;
  // An unreadable control record gives 0, so callers see such a database as locked.
  if (TyxoReadControl(space_, control) < 0) return 0;
  return control.recordLocks <= 0 && control.exclusiveLock <= 0 ? 1 : 0;
}

int CRecordStore::ReadIntoBuffer(int tag) {
  // The terminator is set first so that text from an earlier read cannot show through when
  // GetField writes nothing.
  fieldBuffer_[0] = '\0';
  return GetField(tag, 0, 1, fieldBuffer_.data(), kFieldBufferSize - 1);
}

std::string CRecordStore::FieldText(int tag) {
  return ReadIntoBuffer(tag) > 0 ? std::string(fieldBuffer_.data()) : std::string();
}
