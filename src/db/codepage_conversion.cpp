#include "codepage_conversion.h"

#include <mutex>

#include "db/message_entries.h"
#include "db/message_table.h"
#include "platform/codepage.h"
#include "platform/decimal.h"
#include "platform/files.h"
#include "platform/prompts.h"

namespace {

struct State {
  std::string dbToWindowsFile, windowsToDbFile;
  CodePageTable dbToWindows, windowsToDb;
};

// Built on first use, so a conversion during static initialisation already finds it.
State& S() {
  static State s;
  return s;
}

// Reads one table file into table; false when the file was not read (dialog cancelled or the
// chosen file unreadable).
bool LoadOne(const std::string& file, int missingMessage, CodePageTable& table) {
  std::string text;
  if (!platform::ReadFile(file, text, 10000)) {
    platform::ShowMessage(Msg(missingMessage));
    platform::FileDialogRequest req;
    req.filter = "TAB Files (*.tab)|*.tab||";
    req.initialFolder = ".";
    auto chosen = platform::GetPrompts().FileDialog(req);
    if (!chosen) return false;
    if (!platform::ReadFile(*chosen, text, 10000)) {
      platform::ShowMessage(Msg(msg::kCodePageTableUnreadable));
      return false;
    }
  }
  CodePageTable t;
  for (int k = 0; k < 256; ++k) t.entries[static_cast<size_t>(k)] = k;
  size_t pos = 0;
  for (int k = 0; k < 256 && pos < text.size(); ++k) {
    size_t lf = text.find('\n', pos);
    std::string line = text.substr(pos, lf == std::string::npos ? std::string::npos : lf - pos);
    pos = lf == std::string::npos ? text.size() : lf + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::optional<long long> value = platform::ReadDigits(line, i, 0x7FFFFFFF);
    if (!value) continue;  // no number: keeps its byte
    if (k != 0 && (*value & 0xFF) == 0) continue;  // would end the text: keeps its byte
    t.entries[static_cast<size_t>(k)] = static_cast<std::int32_t>(*value);
  }
  t.loaded = true;
  table = t;
  return true;
}

// The tables apply only as a pair: with one direction's table missing, text read through one
// and written back through the system conversion would change its bytes, so both directions
// then use the system conversions.
bool TablesInUse(const State& s) {
  return !s.dbToWindowsFile.empty() && !s.windowsToDbFile.empty() && s.dbToWindows.loaded && s.windowsToDb.loaded;
}

void Convert(const char* src, char* dst, const CodePageTable& table, bool toWindows) {
  if (!TablesInUse(S())) {
    if (toWindows)
      platform::OemToAnsiBuffer(src, dst);
    else
      platform::AnsiToOemBuffer(src, dst);
    return;
  }
  for (; *src; ++src, ++dst)
    *dst = static_cast<char>(table.entries[static_cast<unsigned char>(*src)] & 0xFF);
  *dst = 0;
}

}  // namespace

void SetCodePageFiles(const std::string& dbToWindowsFile, const std::string& windowsToDbFile) {
  // New settings: tables loaded for the old ones no longer apply.
  S() = State{dbToWindowsFile, windowsToDbFile, {}, {}};
}

bool LoadCodePageTables() {
  State& s = S();
  // A failure here ends the loading, so the second file is not tried and its direction keeps the
  // system conversion.
  if (!LoadOne(s.dbToWindowsFile, 30, s.dbToWindows)) return false;
  return LoadOne(s.windowsToDbFile, 31, s.windowsToDb);
}

void ConvertDbToWindows(const char* src, char* dst) { Convert(src, dst, S().dbToWindows, true); }
void ConvertWindowsToDb(const char* src, char* dst) { Convert(src, dst, S().windowsToDb, false); }

std::string ConvertDbToWindows(std::string_view text) {
  std::string out(text);
  // Byte-wise, NUL bytes included: convert the runs between them.
  State& s = S();
  if (!TablesInUse(s)) return platform::OemToAnsi(text);
  for (auto& c : out) c = static_cast<char>(s.dbToWindows.entries[static_cast<unsigned char>(c)] & 0xFF);
  return out;
}

std::string ConvertWindowsToDb(std::string_view text) {
  std::string out(text);
  State& s = S();
  if (!TablesInUse(s)) return platform::AnsiToOem(text);
  for (auto& c : out) c = static_cast<char>(s.windowsToDb.entries[static_cast<unsigned char>(c)] & 0xFF);
  return out;
}

const CodePageTable& DbToWindowsTable() { return S().dbToWindows; }
const CodePageTable& WindowsToDbTable() { return S().windowsToDb; }
