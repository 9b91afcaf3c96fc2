#include "marc/tagged_record_source.h"

#include <algorithm>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::optional<tyxo::Record> ParseTaggedRecordText(std::string_view text) {
  tyxo::Record record;
  std::size_t i = 0;
  for (;;) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i == text.size()) return record;
    if (text[i] != '<') return std::nullopt;
    const std::size_t tagStart = ++i;
    long tag = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - tagStart < 6) tag = tag * 10 + (text[i++] - '0');
    if (i == tagStart || i == text.size() || text[i] != '>' || tag < 1 || tag > 65535) return std::nullopt;
    const std::string_view tagText = text.substr(tagStart, i - tagStart);
    const std::size_t contentStart = ++i;
    const std::string closing = "</" + std::string(tagText) + ">";
    const std::size_t end = text.find(closing, contentStart);
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view content = text.substr(contentStart, end - contentStart);
    if (content.find('\0') != std::string_view::npos) return std::nullopt;
    record.fields.push_back({static_cast<int>(tag), std::string(content)});
    i = end + closing.size();
  }
}

TaggedRecordSource::TaggedRecordSource(tyxo::Record record, std::size_t dumpCapacity)
    : record_(std::move(record)), dumpCapacity_(dumpCapacity) {}

void TaggedRecordSource::SortFields() {
  std::stable_sort(record_.fields.begin(), record_.fields.end(),
                   [](const tyxo::Field& a, const tyxo::Field& b) { return a.tag < b.tag; });
}

std::optional<std::string> TaggedRecordSource::Dump() {
  std::string out;
  for (const auto& f : record_.fields) {
    const std::string tag = std::to_string(f.tag);
    out += '<';
    out += tag;
    out += '>';
    out += f.data;
    out += "</";
    out += tag;
    out += '>';
  }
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
  if (!f || bufferSize <= 1) return 0;
  text = f->data.substr(0, static_cast<std::size_t>(bufferSize - 1));
  return static_cast<int>(text.size());
}
