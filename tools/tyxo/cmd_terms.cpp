// tyxo terms DB [KEY] [N] [--raw]
#include <algorithm>
#include <cstdio>

#include "cli_support.h"
#include "commands.h"
#include "engine/tyxo.h"
#include "record_text.h"

namespace tyxocli {
namespace {

// Walks the dictionary with one buffer: the seek reads the key from it, and each call leaves there
// the term to be printed next.
int Run(const std::vector<std::string>& args) {
  Arguments a;
  if (!ParseArguments("terms", args, {"--raw"}, {}, a)) return 2;
  if (a.positional.empty() || a.positional.size() > 3) return Usage("terms", "terms takes a database, a key and a count");
  const bool raw = a.Has("--raw");
  const std::string db = DatabasePath(a.positional[0]);
  std::string key;
  if (a.positional.size() > 1 && !ToDatabase(a.positional[1], raw, key))
    return Fail("the key holds a character that Windows-1252 cannot hold");
  long count = 20;
  // Arguments are told apart by position, so a count can only be given after a KEY.
  if (a.positional.size() > 2 && (count = ParsePositive(a.positional[2])) < 0)
    return Usage("terms", "the count must be a number above 0");
  if (!DatabaseExists(db)) return Fail(db + ".mst does not exist");
  const int space = OpenIndexedDatabase(db);
  if (space == 0) return 1;
  // Zero-filled because string::copy below adds no terminator; cutting the key to size - 1 keeps
  // at least one zero byte after it.
  TyxoTermBuffer term{};
  key.resize(std::min(key.size(), term.size() - 1));
  key.copy(term.data(), key.size());
  int rc = TyxoSeekTerm(space, term);
  // rc is the postings count of the term now in the buffer, or a negative status. With a count of
  // 2 the calls are seek, print, next, print, next: one term is read past the last one shown.
  for (long shown = 0; rc >= 0 && shown < count; ++shown) {
    std::printf("%7d  %s\n", rc, FromDatabase(term.data(), raw).c_str());
    rc = TyxoNextTerm(space, term);
  }
  // Reaching the end of the dictionary is normal and gives a shorter list, or an empty one, with
  // status 0.
  if (rc < 0 && rc != tyxo::kEndOfDictionary)
    return Fail("cannot read the dictionary: " + TyxoLastMessage(space) + " (status " + std::to_string(rc) + ")");
  return std::fflush(stdout) == 0 ? 0 : Fail("cannot write the output");
}

}  // namespace

const Command kTermsCommand = {
    "terms", "DB [KEY] [N] [--raw]", "list index terms with their postings counts",
    "  Lists N terms (20 unless given) of the dictionary of DB.ix in order, from the first term\n"
    "  at or after KEY (from the first term without KEY), each line the number of postings and\n"
    "  the term. KEY is folded to upper case as terms are and cut to 30 bytes. Text is UTF-8,\n"
    "  converted from and to the database code page (--raw: bytes unchanged).\n",
    Run};

}  // namespace tyxocli
