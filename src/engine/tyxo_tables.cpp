// TyxoLoadUpperCaseTable and TyxoLoadAlphabetTable: the process-wide character tables from
// text files of decimal numbers, one a line (blank lines and blanks around a number ignored).
#include <memory>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/char_tables.h"
#include "engine/tyxo.h"
#include "platform/files.h"

using namespace tyxo;

namespace {

// The numbers of the file, each 0..255: kOk, kCannotOpen or kBadArgument.
int ReadNumbers(std::string_view atPath, std::vector<int>& out) {
  if (!atPath.empty() && atPath[0] == '@') atPath.remove_prefix(1);
  std::string text;
  if (atPath.empty() || !platform::ReadFile(atPath, text)) return kCannotOpen;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = text.find('\n', i);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + i, end - i);
    i = end + 1;
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.remove_suffix(1);
    if (line.empty()) continue;
    int value = 0;
    for (char c : line) {
      if (c < '0' || c > '9') return kBadArgument;
      value = value * 10 + (c - '0');
      if (value > 255) return kBadArgument;
    }
    out.push_back(value);
  }
  return kOk;
}

bool LiveApp(int app) { return app > 0 && app == CurrentApplication(); }

}  // namespace

int TyxoLoadUpperCaseTable(int app, std::string_view atPath) {
  if (!LiveApp(app)) return kBadHandle;
  std::vector<int> numbers;
  const int rc = ReadNumbers(atPath, numbers);
  if (rc != kOk) return rc;
  if (numbers.size() != 256) return kBadArgument;
  auto tables = std::make_shared<CharTables>(*CurrentCharTables());
  for (int k = 0; k < 256; ++k) tables->upper[static_cast<std::size_t>(k)] = static_cast<unsigned char>(numbers[k]);
  SetCharTables(std::move(tables));
  return kOk;
}

int TyxoLoadAlphabetTable(int app, std::string_view atPath) {
  if (!LiveApp(app)) return kBadHandle;
  std::vector<int> numbers;
  const int rc = ReadNumbers(atPath, numbers);
  if (rc != kOk) return rc;
  auto tables = std::make_shared<CharTables>(*CurrentCharTables());
  tables->alphabet.fill(false);
  for (int b : numbers) tables->alphabet[static_cast<std::size_t>(b)] = true;
  SetCharTables(std::move(tables));
  return kOk;
}
