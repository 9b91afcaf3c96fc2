// TyxoLoadUpperCaseTable and TyxoLoadAlphabetTable: the process-wide character tables from
// text files (index/char_table_files.h reads them).
#include <string>

#include "engine/application.h"
#include "engine/index/char_table_files.h"
#include "engine/status.h"
#include "engine/tyxo.h"

using namespace tyxo;

namespace {

bool LiveApp(int app) { return app > 0 && app == CurrentApplication(); }

}  // namespace

int TyxoLoadUpperCaseTable(int app, std::string_view atPath) {
  if (!LiveApp(app)) return kBadHandle;
  std::string error;
  return ix::LoadUpperCaseTable(atPath, error);
}

int TyxoLoadAlphabetTable(int app, std::string_view atPath) {
  if (!LiveApp(app)) return kBadHandle;
  std::string error;
  return ix::LoadAlphabetTable(atPath, error);
}
