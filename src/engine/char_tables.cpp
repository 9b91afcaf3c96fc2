/*
 * Holds the current character tables behind a mutex that guards just the pointer; the tables are
 * const, so a reader keeps its snapshot while SetCharTables puts another in place.
 */
#include "char_tables.h"

#include <atomic>
#include <mutex>

namespace tyxo {
namespace {
#include "char_tables_data.inc"

std::mutex g_mutex;
std::shared_ptr<const CharTables> g_tables;
}  // namespace

CharTables DefaultCharTables() {
  CharTables t;
  for (int b = 0; b < 256; ++b) t.upper[static_cast<size_t>(b)] = kDefaultUpper[b];
  for (unsigned char b : kDefaultAlphabet) t.alphabet[b] = true;
  return t;
}

std::string CharTables::Fingerprint() const {
  // 512 characters: the 256 upper-case bytes, then a 0 or 1 per alphabet entry.
  std::string s(upper.begin(), upper.end());
  for (bool a : alphabet) s += a ? '1' : '0';
  return s;
}

std::shared_ptr<const CharTables> CurrentCharTables() {
  std::lock_guard lock(g_mutex);
  // Also restores the defaults after a null pointer was set.
  if (!g_tables) g_tables = std::make_shared<const CharTables>(DefaultCharTables());
  return g_tables;
}

void SetCharTables(std::shared_ptr<const CharTables> tables) {
  std::lock_guard lock(g_mutex);
  g_tables = std::move(tables);
}

}  // namespace tyxo
