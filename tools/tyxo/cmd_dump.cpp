// tyxo dump DB [--from N] [--to N] [--raw] [--tagged]
#include <cstdio>

#include "cli_support.h"
#include "commands.h"
#include "engine/record.h"
#include "engine/tagged_text.h"
#include "engine/tyxo.h"
#include "record_text.h"

namespace tyxocli {
namespace {

// The record of slot 0 as a tyxo::Record.
tyxo::Record SlotRecord(int space) {
  // Works on whatever TyxoReadRecord last put into slot 0, so that call must come first. The
  // leader is read before the directory because it supplies the field count.
  tyxo::Record r;
  r.mfn = TyxoGetRecordMfn(space, 0);
  TyxoLeader leader;
  TyxoReadLeader(space, leader);
  r.deleted = leader.deleted != 0;
  std::vector<TyxoDirectoryEntry> dir;
  TyxoReadDirectory(space, 1, leader.fieldCount, dir);
  for (int i = 0; i < static_cast<int>(dir.size()); ++i) {
    std::string text(static_cast<std::size_t>(dir[i].length) + 1, '\0');
    // Field positions start at 1 while dir starts at 0, hence i + 1. The buffer has one byte more
    // than the length passed.
    const int n = TyxoGetFieldAt(space, i + 1, text.data(), dir[i].length);
    // Cuts the buffer to the bytes really returned; zero or a negative result leaves an empty
    // field, which is still added with its tag.
    text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    r.fields.push_back(tyxo::Field{dir[i].tag, std::move(text)});
  }
  return r;
}

int Run(const std::vector<std::string>& args) {
  Arguments a;
  if (!ParseArguments("dump", args, {"--raw", "--tagged"}, {"--from", "--to"}, a)) return 2;
  if (a.positional.size() != 1) return Usage("dump", "dump takes one database");
  const std::string db = DatabasePath(a.positional[0]);
  // A negative to means no upper limit was given.
  long from = 1, to = -1;
  if (a.Has("--from") && (from = ParsePositive(a.Value("--from"))) < 0) return Usage("dump", "--from needs an MFN");
  if (a.Has("--to") && (to = ParsePositive(a.Value("--to"))) < 0) return Usage("dump", "--to needs an MFN");
  if (!DatabaseExists(db)) return Fail(db + ".mst does not exist");
  const int space = OpenDatabase(db);
  if (space == 0) return 1;
  TyxoControl control;
  if (TyxoReadControl(space, control) != 0) return Fail("cannot read " + db + ": " + TyxoLastMessage(space));
  // nextMfn is one past the last MFN in use. With nextMfn 11, --to 5 stops at 5, while --to 20 or
  // no --to stops at 10. A from beyond last writes nothing and still succeeds.
  const long last = to > 0 && to < control.nextMfn ? to : control.nextMfn - 1;
  const bool tagged = a.Has("--tagged");
  for (long mfn = from; mfn <= last; ++mfn) {
    const int rc = TyxoReadRecord(space, 0, static_cast<int>(mfn));
    // Deleted and locked records are still dumped, so these two statuses are not failures. On a
    // real failure, the records before it have already been written.
    if (rc != 0 && rc != tyxo::kDeleted && rc != tyxo::kLocked)
      return Fail("cannot read MFN " + std::to_string(mfn) + ": " + TyxoLastMessage(space));
    const tyxo::Record r = SlotRecord(space);
    std::string out, error;
    if (tagged) {
      if (r.deleted) continue;
      out = tyxo::DumpTaggedText(r);
      // Looked for before the closing line break is added, since the format allows one line per
      // record.
      if (out.find('\n') != std::string::npos)
        return Fail("MFN " + std::to_string(mfn) + " holds a line break, which a line of tagged text cannot; "
                    "dump it without --tagged");
      out += '\n';
    } else if (!FormatRecordText(r, a.Has("--raw"), out, error)) {
      return Fail(error + "; use --tagged");
    }
    // Writes by length, because raw field bytes may include a zero that would end a C string.
    std::fwrite(out.data(), 1, out.size(), stdout);
  }
  // Output is buffered, so an error such as a full disk may show only at the flush; it must not
  // end as success.
  return std::fflush(stdout) == 0 ? 0 : Fail("cannot write the output");
}

}  // namespace

const Command kDumpCommand = {
    "dump", "DB [--from N] [--to N] [--raw | --tagged]", "write records as text",
    "  Writes the records of DB (MFN 1 to the last, or --from/--to) to standard output in the\n"
    "  form that 'tyxo load' reads, each after a comment line \"# mfn N\"; deleted records and\n"
    "  MFNs never written carry %deleted, so loading the output into an empty database gives the\n"
    "  same MFNs (an active record without fields cannot be written this way and is skipped by\n"
    "  load). Text is converted from the database code page to UTF-8; --raw keeps the bytes.\n"
    "  --tagged writes each active record as one line of tagged text, bytes unchanged.\n",
    Run};

}  // namespace tyxocli
