// CTyxoDatabase: formats. Texts pass raw (database code page); format errors become the texts
// of the message table.
#include <cstring>
#include <vector>

#include "db/database.h"
#include "db/message_table.h"
#include "engine/format/format_outcome.h"
#include "engine/tyxo.h"

namespace {

// FormatToString offers the engine one byte less than this, so the last byte of the buffer stays
// zero.
constexpr int kTextBuffer = 32768;

// Ties the three engine calls to one space. Each lambda copies the space number, so the bundle
// does not depend on this function's argument staying alive.
tyxo::fmt::FormatCalls CallsOn(int space) {
  return {[space](std::string_view text) { return TyxoCompileFormat(space, text); },
          [space](char* buffer, int size) { return TyxoRunFormat(space, buffer, size); },
          [space](std::string_view commands) { return TyxoUpdateFields(space, 0, commands); }};
}

}  // namespace

int CTyxoDatabase::SetFormat(const std::string& format) { return TyxoCompileFormat(space_, format); }

// The unnamed int is ignored. The text is filled in whatever the engine returns, so the caller has
// to look at the result to tell an error from output.
int CTyxoDatabase::FormatToString(int, std::string& out) {
  std::vector<char> buffer(kTextBuffer, '\0');
  const int rc = TyxoRunFormat(space_, buffer.data(), kTextBuffer - 1);
  // The text ends at the first zero byte, or at the size limit when there is none.
  out.assign(buffer.data(), strnlen(buffer.data(), kTextBuffer - 1));
  return rc;
}

int CTyxoDatabase::EvalFormat(const std::string& format, std::string& out) {
  return tyxo::fmt::EvalFormat(format, CallsOn(space_), Msg, out);
}

std::string CTyxoDatabase::RunProcFormat(const std::string& procedure) {
  return tyxo::fmt::RunProcFormat(procedure, CallsOn(space_), Msg);
}
