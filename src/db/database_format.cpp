// CTyxoDatabase: formats. Texts pass raw (database code page); format errors become the texts
// of the message table.
#include <cstring>
#include <vector>

#include "db/database.h"
#include "db/format_outcome.h"
#include "engine/tyxo.h"

namespace {

// FormatToString offers the engine one byte less than this, so the last byte of the buffer stays
// zero.
constexpr int kTextBuffer = 32768;

// Runs the space's compiled format on slot 0 into a fresh buffer.
int RunIntoBuffer(int space, std::string& out) {
  std::vector<char> buffer(kTextBuffer, '\0');
  const int rc = TyxoRunFormat(space, buffer.data(), kTextBuffer - 1);
  out.assign(buffer.data(), strnlen(buffer.data(), kTextBuffer - 1));
  return rc;
}

}  // namespace

int CTyxoDatabase::SetFormat(const std::string& format) { return TyxoCompileFormat(space_, format); }

int CTyxoDatabase::FormatToString(int, std::string& out) { return RunIntoBuffer(space_, out); }

int CTyxoDatabase::EvalFormat(const std::string& format, std::string& out) {
  TyxoCompileFormat(space_, format);  // a failed compile shows in the run's result
  std::string text;
  const int result = RunIntoBuffer(space_, text);
  if (std::optional<std::string> error = FormatErrorText(result)) {
    out = *error;
    return -1;
  }
  out = result == 0 ? std::string() : text;
  return result;
}

std::string CTyxoDatabase::RunProcFormat(const std::string& procedure) {
  if (procedure.empty()) return {};  // nothing reaches the engine
  TyxoCompileFormat(space_, procedure);
  std::string commands;
  int result = RunIntoBuffer(space_, commands);
  if (result >= 0) result = TyxoUpdateFields(space_, 0, commands);
  return FormatErrorText(result).value_or(std::string());
}
