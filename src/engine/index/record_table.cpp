/*
 * Reads and writes one row per indexed MFN, holding the record's hash and its packed term list,
 * which is passed through without being decoded.
 */
#include "engine/index/record_table.h"

namespace tyxo::ix {

std::optional<RecordTable::Entry> RecordTable::Get(int mfn) {
  auto s = sql_.Prepare("SELECT hash, terms FROM records WHERE mfn = ?1");
  s->Bind(1, mfn);
  if (!s->Step()) return std::nullopt;
  return Entry{static_cast<std::uint64_t>(s->Int(0)), std::string(s->Blob(1))};
}

void RecordTable::Put(int mfn, std::uint64_t hash, std::string_view terms) {
  auto s = sql_.Prepare("INSERT OR REPLACE INTO records(mfn, hash, terms) VALUES(?1, ?2, ?3)");
  // SQLite integers are signed, so the hash is stored with its bits reinterpreted and cast back on
  // reading; a hash of all one bits is stored as -1.
  s->Bind(1, mfn).Bind(2, static_cast<std::int64_t>(hash)).BindBlob(3, terms);
  s->Run();
}

void RecordTable::Delete(int mfn) {
  auto s = sql_.Prepare("DELETE FROM records WHERE mfn = ?1");
  s->Bind(1, mfn);
  s->Run();
}

std::vector<std::pair<int, std::uint64_t>> RecordTable::Hashes(int from, int to) {
  std::vector<std::pair<int, std::uint64_t>> out;
  // BETWEEN includes both ends; `from` above `to` gives an empty list.
  auto s = sql_.Prepare("SELECT mfn, hash FROM records WHERE mfn BETWEEN ?1 AND ?2 ORDER BY mfn");
  s->Bind(1, from).Bind(2, to);
  while (s->Step()) out.emplace_back(static_cast<int>(s->Int(0)), static_cast<std::uint64_t>(s->Int(1)));
  return out;
}

}  // namespace tyxo::ix
