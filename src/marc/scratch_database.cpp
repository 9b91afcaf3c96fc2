/*
 * Keeps imported records in a work database reached through one store, store_. Most methods first
 * call ReadRecord to make a record current, and the calls after it act on that record, so a read
 * of another MFN in between would redirect them. Open has to come before the record methods;
 * Recreate closes and reopens the store itself.
 */
#include "marc/scratch_database.h"

#include "engine/status.h"
#include "platform/files.h"

namespace {

constexpr int kCopiedFlagTag = 3001;
constexpr int kDumpSize = 32767;

// A deleted record counts as readable, so it can still be dumped by ReadFields or marked deleted
// again.
bool Readable(int status) { return status >= 0 || status == tyxo::kDeleted; }

}  // namespace

std::string CScratchDatabase::Path() { return GetWorkFolder() + "z392.mst"; }

int CScratchDatabase::Open() {
  const std::string path = Path();
  // The result of Create is not looked at here; a failure shows in what OpenMaster returns.
  if (!platform::FileExists(path)) store_.Create(path, false);
  return store_.OpenMaster(path);
}

void CScratchDatabase::Close() { store_.Close(); }

int CScratchDatabase::Add(const std::string& taggedText) { return store_.AddRecord(taggedText, false); }

std::vector<ScratchRow> CScratchDatabase::Page(int firstMfn) {
  std::vector<ScratchRow> rows;
  const int last = store_.GetLastMfn();
  for (int mfn = firstMfn < 1 ? 1 : firstMfn; mfn <= last && static_cast<int>(rows.size()) < kPageSize; ++mfn) {
    const int status = store_.ReadRecord(mfn, 0);
    // Deleted records take no place on the page: with 100 rows a page and MFN 3 deleted, a page
    // from 1 ends at MFN 101. This test comes before the error test, which would end the page.
    if (status == tyxo::kDeleted) continue;
    if (status < 0) break;
    ScratchRow row;
    row.mfn = mfn;
    for (int col = 1; col <= 4; ++col) row.cells[static_cast<std::size_t>(col - 1)] = store_.GetResultCell(col);
    row.copied = store_.GetOccurrenceCount(kCopiedFlagTag) > 0;
    rows.push_back(std::move(row));
  }
  return rows;
}

bool CScratchDatabase::IsDeleted(int mfn) { return store_.ReadRecord(mfn, 0) == tyxo::kDeleted; }

bool CScratchDatabase::MarkCopied(int mfn) {
  if (store_.ReadRecord(mfn, 0) < 0) return false;
  // A record already flagged is reported as done without a write, so the flag field is not added
  // twice.
  if (store_.GetOccurrenceCount(kCopiedFlagTag) > 0) return true;
  store_.AddField(kCopiedFlagTag, "1");
  return store_.Write(false) >= 0;
}

bool CScratchDatabase::MarkDeleted(int mfn) {
  if (!Readable(store_.ReadRecord(mfn, 0))) return false;
  store_.MarkDeleted();
  return store_.Write(false) >= 0;
}

int CScratchDatabase::Recreate() {
  const std::string path = Path();
  store_.Close();
  const int created = store_.Create(path, false);
  // The open is tried even after a failed Create, but the error from Create is the one returned.
  const int opened = store_.OpenMaster(path);
  return created < 0 ? created : opened;
}

bool CScratchDatabase::ReadFields(int mfn, CFieldList& fields) {
  if (!Readable(store_.ReadRecord(mfn, 0))) return false;
  std::string dump(kDumpSize + 1, '\0');
  const int length = store_.Dump(dump.data(), kDumpSize);
  // On failure fields keeps what the caller had in it; it is assigned only after a successful
  // dump.
  if (length < 0) return false;
  dump.resize(static_cast<std::size_t>(length));
  fields = CFieldList::Parse(dump);
  return true;
}
