// tyxo reindex DB
#include <cstdio>

#include "cli_support.h"
#include "commands.h"
#include "engine/tyxo.h"

namespace tyxocli {
namespace {

int Run(const std::vector<std::string>& args) {
  Arguments a;
  if (!ParseArguments("reindex", args, {}, {}, a)) return 2;
  if (a.positional.size() != 1) return Usage("reindex", "reindex takes one database");
  const std::string db = DatabasePath(a.positional[0]);
  if (!DatabaseExists(db)) return Fail(db + ".mst does not exist");
  const int space = OpenDatabase(db);
  if (space == 0) return 1;
  // The index definition, the auxiliary setting and the inverted file are all attached to the
  // space before the rebuild, which receives only the space and an MFN range. A negative result
  // from either of the first two ends the command before the rebuild starts.
  if (TyxoSetFst(space, "@" + db) < 0) return Fail("the index definition cannot be used: " + TyxoLastMessage(space));
  if (TyxoSetIndexAux(space, "@" + db) < 0) return Fail(TyxoLastMessage(space));
  TyxoSetInvertedFile(space, db);
  const int rc = TyxoReindexRange(space, 1, 9999999);
  if (rc < 0) return Fail("cannot rebuild the inverted file of " + db + ": " + TyxoLastMessage(space));
  TyxoControl control;
  TyxoReadControl(space, control);
  // The last MFN comes from the control data read after the rebuild, not from the range bound
  // 9999999: nextMfn 101 prints "1 to 100", and nextMfn 1 prints "1 to 0".
  std::printf("%s: inverted file rebuilt from MFN 1 to %d\n", db.c_str(), control.nextMfn - 1);
  return 0;
}

}  // namespace

// The values follow the member order of Command. The extern declaration in commands.h gives this
// const object external linkage; without it, the name would be local to this file.
const Command kReindexCommand = {
    "reindex", "DB", "rebuild the inverted file (DB.ix) from the records",
    "  Rebuilds the inverted file DB.ix from every record of DB by the index definition DB.fst\n"
    "  (lines \"<id> <technique> <format>\", technique 0 a term per output line, 4 a term per\n"
    "  word) and the stop words of DB.stw when that file exists. DB.ix is made when it is\n"
    "  missing, and from nothing when it is damaged. Deleted records get no terms. Other programs\n"
    "  may search meanwhile: they see the old index until the new one is complete. They may also\n"
    "  add and change records: records added meanwhile are indexed right after the rebuild.\n",
    Run};

}  // namespace tyxocli
