// tyxo search DB EXPRESSION [--raw]
#include <cstdio>

#include "cli_support.h"
#include "commands.h"
#include "engine/tyxo.h"
#include "record_text.h"

namespace tyxocli {
namespace {

// Converts the expression before it touches the database, so text that cannot be converted fails
// without opening anything. The search leaves its hits in the space, and the loop at the end
// fetches them from there in pages.
int Run(const std::vector<std::string>& args) {
  Arguments a;
  if (!ParseArguments("search", args, {"--raw"}, {}, a)) return 2;
  if (a.positional.size() != 2) return Usage("search", "search takes a database and an expression");
  const std::string db = DatabasePath(a.positional[0]);
  std::string expression;
  if (!ToDatabase(a.positional[1], a.Has("--raw"), expression))
    return Fail("the expression holds a character that Windows-1252 cannot hold");
  if (!DatabaseExists(db)) return Fail(db + ".mst does not exist");
  const int space = OpenIndexedDatabase(db);
  // No message is given here; telling the user why is left to the open helper.
  if (space == 0) return 1;
  TyxoSearchHeader header;
  const int rc = TyxoSearch(space, expression, header);
  if (rc < 0) return Fail("the search failed: " + TyxoLastMessage(space) + " (status " + std::to_string(rc) + ")");
  // The hit count comes from the header, while rc only tells success from failure.
  const int hits = header[1];
  std::printf("%d hit%s\n", hits, hits == 1 ? "" : "s");
  std::vector<int> mfns;
  // Hit positions count from 1. With 2500 hits the calls ask for 1 to 1000, 1001 to 2000 and 2001
  // to 3000, the last reaching past the end; with no hits there is no call. The loop prints the
  // whole vector each time, so it relies on each call replacing the previous page.
  for (int first = 1; first <= hits; first += 1000) {
    TyxoGetHitMfns(space, first, first + 999, mfns);
    for (int mfn : mfns) std::printf("%d\n", mfn);
  }
  return std::fflush(stdout) == 0 ? 0 : Fail("cannot write the output");
}

}  // namespace

const Command kSearchCommand = {
    "search", "DB EXPRESSION [--raw]", "search the inverted file: hit count and MFNs",
    "  Searches the inverted file DB.ix and prints \"N hits\", then the MFN of each hit, one a\n"
    "  line, ascending. Terms are matched whole, without regard to case; blanks inside a term\n"
    "  belong to it. Operators: + (or), * (and), ^ (and not); * and ^ bind tighter than +;\n"
    "  parentheses group. A term ending in $ matches every term it begins; \"...\" takes a term\n"
    "  literally; a term followed by /(id,id...) counts only postings of those definition lines.\n"
    "  The expression is UTF-8, converted to the database code page (--raw: bytes as given).\n"
    "  Example: tyxo search cat 'WHALES * (MELVILLE, HERMAN + SEA$)'\n",
    Run};

}  // namespace tyxocli
