#include "z3950/z_listings.h"

#include <chrono>
#include <thread>

#include "app/worker_flags.h"
#include "engine/status.h"
#include "z3950/z_records.h"

namespace {

constexpr auto kLockPause = std::chrono::milliseconds(20);
constexpr int kLogFieldLimit = 32767;

ZRequestRow RequestRow(CRecordStore& requests) {
  ZRequestRow row;
  for (int col = 0; col < CRecordStore::GetSearchColumnCount(); ++col)
    row.cells[static_cast<std::size_t>(col)] = requests.GetSearchCell(col);
  row.colour = requests.GetSearchStatusColour();
  return row;
}

bool Refused(CRecordStore& store) { return ZDatabaseBusy || store.IsUnlocked() != 1; }

// The hits of a search for the request id, each handed to take; false when a listing was refused
// on the way (the busy flag before or after taking the hit's MFN, or a record that cannot be read).
template <class Take>
bool ForEachHit(CRecordStore& store, int id, int* hits, Take take) {
  const int h = store.Search(std::to_string(id));
  if (hits) *hits = h;
  for (int k = 1; k <= h; ++k) {
    if (ZDatabaseBusy) return false;
    const int mfn = store.GetHitMfn(k);
    if (ZDatabaseBusy || store.ReadRecord(mfn, 0) != 0) return false;
    take(mfn);
  }
  return true;
}

std::string FieldAt(CRecordStore& store, int position) {
  std::vector<char> buffer(kLogFieldLimit + 1, '\0');
  return store.GetFieldAt(0, position, buffer.data(), kLogFieldLimit) > 0 ? std::string(buffer.data()) : std::string();
}

}  // namespace

std::vector<ZRequestRow> ListZRequests(CRecordStore& requests, int newestWaitMillis) {
  std::vector<ZRequestRow> rows;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(newestWaitMillis);
  int rc = requests.ReadLast(0);
  // The newest request is worth a short wait (the worker holds a request only while it writes
  // its status); a lock that outlasts the wait is skipped like any other.
  while (rc == tyxo::kLocked && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(kLockPause);
    rc = requests.ReadRecord(requests.Cursor() + 1, 0);
  }
  for (;;) {
    if (rc == 0) rows.push_back(RequestRow(requests));
    else if (rc != tyxo::kLocked) break;
    rc = requests.ReadPrevious(0);
  }
  return rows;
}

ZResultListing ListZResults(CRecordStore& records, int id) {
  ZResultListing listing;
  if (Refused(records)) {
    listing.refused = true;
    return listing;
  }
  listing.refused = !ForEachHit(records, id, &listing.hits, [&](int mfn) {
    ZResultRow row;
    row.mfn = mfn;
    for (int col = 1; col <= 4; ++col) row.cells[static_cast<std::size_t>(col - 1)] = records.GetResultCell(col);
    row.inserted = records.GetOccurrenceCount(ZRetrievedRecord::kInserted) > 0;
    listing.rows.push_back(std::move(row));
  });
  return listing;
}

ZLogListing ListZLog(CRecordStore& log, int id) {
  ZLogListing listing;
  if (Refused(log)) {
    listing.refused = true;
    return listing;
  }
  listing.refused = !ForEachHit(log, id, nullptr, [&](int) {
    listing.rows.push_back({FieldAt(log, 2), FieldAt(log, 3)});
  });
  return listing;
}
