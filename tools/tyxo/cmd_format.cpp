// tyxo format DB MFN FORMAT [--raw]
#include <cstdio>
#include <vector>

#include "cli_support.h"
#include "commands.h"
#include "engine/tyxo.h"
#include "platform/codepage.h"
#include "record_text.h"

namespace tyxocli {
namespace {

// Works on one engine space from start to end: the record is read into it, the format is compiled
// into it, and the run then uses both, so the read and the compile must come before TyxoRunFormat.
int Run(const std::vector<std::string>& args) {
  Arguments a;
  if (!ParseArguments("format", args, {"--raw"}, {}, a)) return 2;
  if (a.positional.size() != 3) return Usage("format", "format takes a database, an MFN and a format");
  const bool raw = a.Has("--raw");
  const std::string db = DatabasePath(a.positional[0]);
  const long mfn = ParsePositive(a.positional[1]);
  if (mfn < 0) return Usage("format", "the MFN must be a number above 0");
  std::string format;
  const std::string& given = a.positional[2];
  // With --raw an "@" path takes the other branch, where ToDatabase leaves its bytes as they are.
  if (!raw && !given.empty() && given[0] == '@') {
    // A file name: Windows text, as the engine resolves paths.
    bool lossless = true;
    // ToDatabase would go on to the database code page and so change the bytes of any accented
    // letter in the path.
    format = platform::Utf8ToWin1252(given, &lossless);
    if (!lossless) return Fail("the file name holds a character that Windows-1252 cannot hold");
  } else if (!ToDatabase(given, raw, format)) {
    return Fail("the format holds a character that Windows-1252 cannot hold");
  }
  if (!DatabaseExists(db)) return Fail(db + ".mst does not exist");
  const int space = OpenDatabase(db);
  if (space == 0) return 1;
  const int read = TyxoReadRecord(space, 0, static_cast<int>(mfn));
  // A deleted or locked record still goes on to the format; any other nonzero status ends the
  // command here.
  if (read == tyxo::kDeleted) {
    std::fprintf(stderr, "tyxo: note: MFN %ld is deleted\n", mfn);
  } else if (read != 0 && read != tyxo::kLocked) {
    return Fail("cannot read MFN " + std::to_string(mfn) + ": " + TyxoLastMessage(space) + " (status " +
                std::to_string(read) + ")");
  }
  TyxoCompileFormat(space, format);  // a failed compile shows in the run's result
  std::vector<char> buffer(32768, '\0');
  // The size passed is 32767, one less than the buffer, so the last byte stays zero and the text
  // below always has an end.
  const int rc = TyxoRunFormat(space, buffer.data(), static_cast<int>(buffer.size()) - 1);
  const std::string out = FromDatabase(buffer.data(), raw);
  std::fwrite(out.data(), 1, out.size(), stdout);
  // Puts "result N" on a line of its own. The newline added here is not part of N, which is the
  // engine's own return value.
  if (!out.empty() && out.back() != '\n') std::fputc('\n', stdout);
  std::printf("result %d\n", rc);
  // Flushed before the result is judged, so that a write error is noticed and the output is out
  // before any diagnostic.
  if (std::fflush(stdout) != 0) return Fail("cannot write the output");
  return rc < 0 ? Fail(TyxoLastMessage(space)) : 0;
}

}  // namespace

const Command kFormatCommand = {
    "format", "DB MFN FORMAT [--raw]", "run a format on a record",
    "  Runs FORMAT (or \"@\" + the path of a format file) on record MFN of DB and prints its\n"
    "  output, then a line \"result N\": the output length, 0 for no output, or a negative\n"
    "  error code (-503 syntax, -504 unknown function or field, -209 type, -507 unreadable\n"
    "  file, -301 internal); an error ends the program with status 1 and a diagnostic on\n"
    "  standard error (naming the byte offset of a compile error). A deleted record is\n"
    "  formatted too, with a note. The format and its output are UTF-8, converted to and\n"
    "  from the database code page (--raw: bytes unchanged).\n"
    "  Example: tyxo format cat 1 'mhl,v245^a,\" / \"v100^a'\n",
    Run};

}  // namespace tyxocli
