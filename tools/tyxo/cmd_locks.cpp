// tyxo locks DB
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "cli_support.h"
#include "commands.h"
#include "engine/master_file.h"
#include "engine/record_locks.h"

namespace tyxocli {
namespace {

// Does not open an engine space as the other commands do: it resolves the paths of the database
// and passes a read-only descriptor of the .xrf file to ListLocks.
int Run(const std::vector<std::string>& args) {
  Arguments a;
  if (!ParseArguments("locks", args, {}, {}, a)) return 2;
  if (a.positional.size() != 1) return Usage("locks", "locks takes one database");
  const std::string db = DatabasePath(a.positional[0]);
  tyxo::FilePaths paths;
  if (!tyxo::ResolveDatabase(db, paths)) return Fail("cannot resolve " + db);
  const int fd = open(paths.xrf.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Fail("cannot open " + paths.xrf);
  const auto locks = tyxo::ListLocks(fd);
  // The list is complete by now, so the loop below no longer needs the descriptor.
  close(fd);
  if (locks.empty()) std::printf("no locks\n");
  for (const auto& l : locks) {
    // A pid of 0 or less means that the holder could not be named; the lock is still listed.
    const std::string who = l.pid > 0 ? "by process " + std::to_string(l.pid) : "(holder not known)";
    // MFNs start at 1, which leaves 0 free to mark the lock on the database as a whole.
    if (l.mfn == 0) {
      std::printf("database lock held %s\n", who.c_str());
    } else {
      std::printf("MFN %d locked %s\n", l.mfn, who.c_str());
    }
  }
  return 0;
}

}  // namespace

const Command kLocksCommand = {
    "locks", "DB", "list the locks held on a database",
    "  Lists the records of DB that are locked and the database lock (held while an MFN is\n"
    "  handed out), with the process that holds each. Locks end with the process that holds\n"
    "  them.\n",
    Run};

}  // namespace tyxocli
