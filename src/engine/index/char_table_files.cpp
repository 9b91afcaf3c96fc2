/*
 * Turns a text file of decimal byte values into new contents for one of the process-wide character
 * tables. Both loaders parse and check the whole file first, then, under one mutex, copy the
 * current tables, overwrite their own table in the copy and publish it. The other table thus
 * carries over, and a failed load returns before anything is published.
 */
#include "engine/index/char_table_files.h"

#include <memory>
#include <mutex>
#include <vector>

#include "engine/char_tables.h"
#include "engine/index/index_status.h"
#include "platform/files.h"

namespace tyxo::ix {
namespace {

// Serialises the read-modify-write of the two loaders, so one never undoes the other.
std::mutex g_loadMutex;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The byte values of the file, or an error.
int ReadValues(std::string_view argument, std::vector<int>& values, std::string& path, std::string& error) {
  // The leading "@" is optional: without it the whole argument is the path.
  path = std::string(argument.substr(!argument.empty() && argument[0] == '@' ? 1 : 0));
  std::string text;
  if (path.empty() || !platform::ReadRegularFile(path, text)) {
    error = "the character table " + path + " cannot be read";
    return kCannotOpen;
  }
  size_t i = 0;
  int line = 1;
  while (i < text.size()) {
    if (IsSpace(text[i])) {
      line += text[i++] == '\n';
      continue;
    }
    int v = 0;
    while (i < text.size() && !IsSpace(text[i])) {
      // The range test follows each digit, so v stays at 2559 or less and cannot overflow: "256"
      // runs 2, 25, 256 and fails on its last digit.
      if (text[i] < '0' || text[i] > '9' || (v = v * 10 + (text[i] - '0')) > 255) {
        error = "the character table " + path + ", line " + std::to_string(line) +
                ": a byte value (0 to 255) is expected";
        return kCorrupt;
      }
      ++i;
    }
    values.push_back(v);
  }
  return kOk;
}

}  // namespace

int LoadUpperCaseTable(std::string_view argument, std::string& error) {
  std::vector<int> values;
  std::string path;
  if (int rc = ReadValues(argument, values, path, error); rc != kOk) return rc;
  if (values.size() != 256) {
    error = "the upper-case table " + path + " has " + std::to_string(values.size()) +
            " entries; it needs 256, one a line";
    return kCorrupt;
  }
  std::lock_guard lock(g_loadMutex);
  auto tables = std::make_shared<CharTables>(*CurrentCharTables());
  for (size_t k = 0; k < 256; ++k) tables->upper[k] = static_cast<unsigned char>(values[k]);
  SetCharTables(std::move(tables));
  return kOk;
}

int LoadAlphabetTable(std::string_view argument, std::string& error) {
  std::vector<int> values;
  std::string path;
  if (int rc = ReadValues(argument, values, path, error); rc != kOk) return rc;
  if (values.empty()) {
    error = "the alphabet table " + path + " names no letters";
    return kCorrupt;
  }
  std::lock_guard lock(g_loadMutex);
  auto tables = std::make_shared<CharTables>(*CurrentCharTables());
  // The copy still holds the previous letters, so they are cleared first. ReadValues has limited
  // each value to 0 to 255, which keeps the index in range, and repeated values do no harm.
  tables->alphabet.fill(false);
  for (int v : values) tables->alphabet[static_cast<size_t>(v)] = true;
  SetCharTables(std::move(tables));
  return kOk;
}

}  // namespace tyxo::ix
