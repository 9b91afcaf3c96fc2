/*
 * Reads the database's current record for export, partly through the database object and partly
 * from the engine on that object's space. Failures come back as nullopt, an empty directory or the
 * engine's negative code.
 */
#include "marc/database_record_source.h"

#include "engine/tyxo.h"

DatabaseRecordSource::DatabaseRecordSource(CTyxoDatabase& database) : database_(database) {}

void DatabaseRecordSource::SortFields() { database_.SortFields(); }

std::optional<std::string> DatabaseRecordSource::Dump() {
  buffer_.resize(kDumpBufferSize);
  const int n = database_.Dump(buffer_.data(), kDumpBufferSize - 1);
  if (n < 0) return std::nullopt;
  return std::string(buffer_.data(), static_cast<std::size_t>(n));
}

std::vector<MarcDirectoryEntry> DatabaseRecordSource::Directory() {
  std::vector<MarcDirectoryEntry> out;
  TyxoLeader leader;
  // A failed read and a record without fields look the same to the caller: an empty list.
  if (TyxoReadLeader(database_.GetSpace(), leader) < 0 || leader.fieldCount <= 0) return out;
  std::vector<TyxoDirectoryEntry> entries;
  if (TyxoReadDirectory(database_.GetSpace(), 1, leader.fieldCount, entries) < 0) return out;
  out.reserve(entries.size());
  for (const TyxoDirectoryEntry& e : entries) out.push_back({e.tag, e.length});
  return out;
}

int DatabaseRecordSource::GetFieldRaw(int tag, int occurrence, std::string& text, int bufferSize) {
  text.clear();
  // One byte is held back from the engine below, so a size of 1 leaves no room for text.
  if (bufferSize <= 1) return 0;
  std::vector<char> buffer(static_cast<std::size_t>(bufferSize));
  const int rc = TyxoGetField(database_.GetSpace(), tag, occurrence, buffer.data(), bufferSize - 1);
  if (rc > 0) text.assign(buffer.data(), static_cast<std::size_t>(rc));
  return rc;
}
