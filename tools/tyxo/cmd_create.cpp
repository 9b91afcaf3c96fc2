// tyxo create DB [--force]
#include "cli_support.h"
#include "commands.h"
#include "engine/tyxo.h"

namespace tyxocli {
namespace {

int Run(const std::vector<std::string>& args) {
  Arguments a;
  if (!ParseArguments("create", args, {"--force"}, {}, a)) return 2;
  if (a.positional.size() != 1) return Usage("create", "create takes one database");
  const std::string db = DatabasePath(a.positional[0]);
  // Without --force an existing master file stops the command before any engine call that could
  // empty it.
  if (DatabaseExists(db) && !a.Has("--force"))
    return Fail(db + ".mst already exists; 'tyxo create --force' empties it");
  const int space = TyxoNewSpace(TyxoNewApplication());
  // The database normally does not exist yet at this point, so the status that decides the outcome
  // is the one from the create call below.
  TyxoSetMasterFile(space, db);
  const int rc = TyxoCreateMasterFile(space);
  // Fail returns 1 by default, which becomes the exit status.
  if (rc != 0) return Fail("cannot create " + db + ": " + TyxoLastMessage(space));
  return 0;
}

}  // namespace

const Command kCreateCommand = {
    "create", "DB [--force]", "create an empty database (DB.mst and DB.xrf)",
    "  Creates the master file DB.mst and its cross-reference file DB.xrf, with no records.\n"
    "  An existing database is refused unless --force is given, which empties it.\n",
    Run};

}  // namespace tyxocli
