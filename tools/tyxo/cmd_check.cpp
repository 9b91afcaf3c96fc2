// tyxo check DB [--repair]
#include <cstdio>

#include "cli_support.h"
#include "commands.h"
#include "engine/check.h"

namespace tyxocli {
namespace {

int Run(const std::vector<std::string>& args) {
  Arguments a;
  if (!ParseArguments("check", args, {"--repair"}, {}, a)) return 2;
  if (a.positional.size() != 1) return Usage("check", "check takes one database");
  const std::string db = DatabasePath(a.positional[0]);
  const tyxo::CheckReport report = tyxo::CheckDatabase(db, a.Has("--repair"));
  for (const auto& note : report.notes) std::printf("note: %s\n", note.c_str());
  for (const auto& change : report.repairs) std::printf("repaired: %s\n", change.c_str());
  for (const auto& error : report.errors) std::fprintf(stderr, "tyxo: error: %s\n", error.c_str());
  if (report.repaired) std::printf("%s: repaired\n", db.c_str());
  if (!report.Ok()) {
    std::fprintf(stderr, "tyxo: %s: %zu error(s)%s\n", db.c_str(), report.errors.size(),
                 a.Has("--repair") || !report.repairable ? "" : "; 'tyxo check --repair' rebuilds DB.xrf from DB.mst");
    return 1;
  }
  std::printf("%s: ok: next MFN %d, %d active, %d deleted, %d never written, %lld versions\n", db.c_str(),
              report.nextMfn, report.active, report.deleted, report.neverWritten, report.versions);
  return 0;
}

}  // namespace

const Command kCheckCommand = {
    "check", "DB [--repair]", "verify every record; --repair rebuilds DB.xrf",
    "  Reads every record version of DB.mst and checks that each entry of DB.xrf points at an\n"
    "  intact version of its MFN. Bytes left by an interrupted write are noted, not errors.\n"
    "  Exits 1 when the database has errors. --repair first rebuilds DB.xrf from DB.mst (entries\n"
    "  that point at intact versions are kept, the others take the newest intact version of their\n"
    "  MFN) and mends the header of DB.mst, then checks again.\n",
    Run};

}  // namespace tyxocli
