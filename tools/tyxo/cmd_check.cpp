// tyxo check DB [--repair]
#include <cstdio>

#include "cli_support.h"
#include "commands.h"
#include "engine/check.h"
#include "engine/check_index.h"

namespace tyxocli {
namespace {

// Checks the records first and the inverted file second, printing what each check found before
// deciding the exit status: 2 for wrong usage, 1 for errors in either part, 0 otherwise.
int Run(const std::vector<std::string>& args) {
  Arguments a;
  if (!ParseArguments("check", args, {"--repair"}, {}, a)) return 2;
  if (a.positional.size() != 1) return Usage("check", "check takes one database");
  const std::string db = DatabasePath(a.positional[0]);
  const tyxo::CheckReport report = tyxo::CheckDatabase(db, a.Has("--repair"));
  for (const auto& note : report.notes) std::printf("note: %s\n", note.c_str());
  for (const auto& change : report.repairs) std::printf("repaired: %s\n", change.c_str());
  // Errors go to stderr, while notes, repairs and the summaries go to stdout, so redirecting one
  // stream leaves the other readable.
  for (const auto& error : report.errors) std::fprintf(stderr, "tyxo: error: %s\n", error.c_str());
  if (report.repaired) std::printf("%s: repaired\n", db.c_str());
  // The inverted file, when the records can be read.
  tyxo::ix::IndexCheckReport index;
  // When the records have errors, && skips the index check. The index report then stays empty, the
  // two loops below print nothing, and the run ends in the branch for a failed report.
  const bool hasIndex = report.Ok() && tyxo::CheckIndexOfDatabase(db, index);
  for (const auto& note : index.notes) std::printf("note: %s\n", note.c_str());
  for (const auto& error : index.errors) std::fprintf(stderr, "tyxo: error: %s\n", error.c_str());
  // The hint about --repair appears only when the report calls the damage repairable and no repair
  // was asked for in this run; after a repair that left errors it would send the user round in a
  // circle.
  if (!report.Ok()) {
    std::fprintf(stderr, "tyxo: %s: %zu error(s)%s\n", db.c_str(), report.errors.size(),
                 a.Has("--repair") || !report.repairable ? "" : "; 'tyxo check --repair' rebuilds DB.xrf from DB.mst");
    return 1;
  }
  // This line speaks for the records only. With intact records and a damaged index the output says
  // "ok" here, the index errors follow on stderr, and the exit status is still 1.
  std::printf("%s: ok: next MFN %d, %d active, %d deleted, %d never written, %lld versions\n", db.c_str(),
              report.nextMfn, report.active, report.deleted, report.neverWritten, report.versions);
  // The error list is tested by itself and before hasIndex, so index errors give status 1 whatever
  // CheckIndexOfDatabase returned.
  if (!index.errors.empty()) {
    std::fprintf(stderr, "tyxo: %s.ix: %zu error(s); 'tyxo reindex' rebuilds it\n", db.c_str(), index.errors.size());
    return 1;
  }
  // Without a checked index no summary is printed for it, and the run still succeeds.
  if (hasIndex)
    std::printf("%s.ix: ok: %lld terms, %lld postings, %lld records indexed\n", db.c_str(),
                static_cast<long long>(index.terms), static_cast<long long>(index.postings),
                static_cast<long long>(index.records));
  return 0;
}

}  // namespace

const Command kCheckCommand = {
    "check", "DB [--repair]", "verify every record and the inverted file; --repair rebuilds DB.xrf",
    "  Reads every record version of DB.mst and checks that each entry of DB.xrf points at an\n"
    "  intact version of its MFN. Bytes left by an interrupted write are noted, not errors.\n"
    "  When DB.ix exists, it is checked too: SQLite's quick check, every posting against the\n"
    "  terms stored for its record; records changed since they were indexed are a note.\n"
    "  Exits 1 when the database has errors. --repair first rebuilds DB.xrf from DB.mst (entries\n"
    "  that point at intact versions are kept, a record whose newest version is damaged goes back\n"
    "  to the one before it, entries lost from a cut-short DB.xrf are restored) and mends the\n"
    "  header of DB.mst, then checks again; it says which records it changed. 'tyxo reindex'\n"
    "  rebuilds a damaged DB.ix. Others may go on writing during a check; a repair makes them\n"
    "  wait until it is done.\n",
    Run};

}  // namespace tyxocli
