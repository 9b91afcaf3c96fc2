/*
 * Serves a record held in memory to the MARC writer. Sorting changes the record itself, so later
 * dumps, directories and lookups follow the new order; nothing is cached between calls.
 */
#include "marc/tagged_record_source.h"

#include "engine/tagged_text.h"

#include <algorithm>

std::optional<tyxo::Record> ParseTaggedRecordText(std::string_view text) {
  tyxo::Record record;
  if (tyxo::ParseTaggedText(text, record.fields) != 0) return std::nullopt;
  return record;
}

TaggedRecordSource::TaggedRecordSource(tyxo::Record record, std::size_t dumpCapacity)
    : record_(std::move(record)), dumpCapacity_(dumpCapacity) {}

void TaggedRecordSource::SortFields() {
  std::stable_sort(record_.fields.begin(), record_.fields.end(),
                   [](const tyxo::Field& a, const tyxo::Field& b) { return a.tag < b.tag; });
}

std::optional<std::string> TaggedRecordSource::Dump() {
  std::string out = tyxo::DumpTaggedText(record_);
  // A dump over the capacity fails as a whole instead of being cut short.
  if (out.size() > dumpCapacity_) return std::nullopt;
  return out;
}

std::vector<MarcDirectoryEntry> TaggedRecordSource::Directory() {
  std::vector<MarcDirectoryEntry> entries;
  entries.reserve(record_.fields.size());
  for (const auto& f : record_.fields) entries.push_back({f.tag, static_cast<int>(f.data.size())});
  return entries;
}

int TaggedRecordSource::GetFieldRaw(int tag, int occurrence, std::string& text, int bufferSize) {
  text.clear();
  const tyxo::Field* f = record_.Find(tag, occurrence);
  // A bufferSize of 1 leaves no room beside the terminator; with 5, "abcdef" comes back as "abcd"
  // and the result is 4.
  if (!f || bufferSize <= 1) return 0;
  text = f->data.substr(0, static_cast<std::size_t>(bufferSize - 1));
  return static_cast<int>(text.size());
}
