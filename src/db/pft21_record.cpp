/*
 * Resolves stored-format names to MFNs by comparing upper-cased keys, and recognises references
 * that start with "@".
 */
#include "db/pft21_record.h"

#include "engine/char_tables.h"

std::string StoredFormatKey(std::string_view name) {
  auto tables = tyxo::CurrentCharTables();
  std::string out(name);
  // The cast to unsigned char keeps bytes above 127 from becoming negative indexes.
  for (char& c : out) c = static_cast<char>(tables->upper[static_cast<unsigned char>(c)]);
  return out;
}

std::optional<std::string> StoredFormatReference(std::string_view format) {
  if (format.empty() || format.front() != '@') return std::nullopt;
  return std::string(format.substr(1));
}

int FindStoredFormat(const std::vector<KeyMfn>& formats, std::string_view name) {
  std::string key = StoredFormatKey(name);
  for (const auto& f : formats)
    if (StoredFormatKey(f.key) == key) return f.mfn;
  return 0;
}
