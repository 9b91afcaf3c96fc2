/*
 * Turns the words of a command line into options, database paths and open engine spaces, and
 * prints failures to stderr in one form. ParseArguments and the two open functions print their own
 * message before they report failure, so a command only has to choose its exit status.
 */
#include "cli_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>

#include "engine/master_file.h"
#include "engine/tyxo.h"

namespace tyxocli {

int Fail(const std::string& text, int status) {
  std::fprintf(stderr, "tyxo: %s\n", text.c_str());
  return status;
}

// Status 2 sets wrong usage apart from the 1 that Fail returns by default.
int Usage(const char* command, const std::string& problem) {
  return Fail(problem + " (see 'tyxo " + command + " --help')", 2);
}

std::string DatabasePath(const std::string& arg) {
  std::string path = arg;
  if (path.empty() || path[0] != '/') {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd)) path = std::string(cwd) + "/" + path;
  }
  return tyxo::StripMstExtension(path);
}

bool DatabaseExists(const std::string& path) {
  tyxo::FilePaths paths;
  struct stat st {};
  return tyxo::ResolveDatabase(path, paths) && stat(paths.mst.c_str(), &st) == 0;
}

bool Arguments::Has(const std::string& name) const {
  for (const auto& [k, v] : options)
    if (k == name) return true;
  return false;
}

// The first occurrence wins when an option is repeated. A flag is stored with an empty value, so
// "" does not tell whether the option was given: ask Has for that.
std::string Arguments::Value(const std::string& name) const {
  for (const auto& [k, v] : options)
    if (k == name) return v;
  return {};
}

bool ParseArguments(const char* command, const std::vector<std::string>& args, const std::vector<std::string>& flags,
                    const std::vector<std::string>& valued, Arguments& out) {
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // "--" ends the options: what follows is text, also when it starts with "-".
    if (a == "--" && !optionsEnded) {
      optionsEnded = true;
      continue;
    }
    // A lone "-" is positional, being shorter than two characters, but "-5" counts as an option
    // unless "--" came before it.
    if (optionsEnded || a.size() < 2 || a[0] != '-') {
      out.positional.push_back(a);
      continue;
    }
    bool known = false;
    for (const auto& f : flags)
      if (a == f) {
        out.options.emplace_back(a, "");
        known = true;
      }
    for (const auto& v : valued)
      if (a == v) {
        if (i + 1 >= args.size()) {
          Usage(command, "option " + a + " needs a value");
          return false;
        }
        // Stepping i here consumes the value, so it is never read as an argument of its own, even
        // when it starts with "-" or is "--".
        out.options.emplace_back(a, args[++i]);
        known = true;
      }
    if (!known) {
      Usage(command, "unknown option " + a);
      return false;
    }
  }
  return true;
}

// On success the space stays open and belongs to the caller.
int OpenDatabase(const std::string& path) {
  const int space = TyxoNewSpace(TyxoNewApplication());
  const int rc = TyxoSetMasterFile(space, path);
  if (rc != 0) {
    // The message text is fetched from the space, so this has to come before the space is deleted.
    Fail("cannot open " + path + ": " + TyxoLastMessage(space) + " (status " + std::to_string(rc) + ")");
    TyxoDeleteSpace(space);
    return 0;
  }
  return space;
}

int OpenIndexedDatabase(const std::string& path) {
  const int space = OpenDatabase(path);
  if (space == 0) return 0;
  if (TyxoSetInvertedFile(space, path) != 0) {
    Fail(path + " has no inverted file; 'tyxo reindex' builds it from DB.fst");
    TyxoDeleteSpace(space);
    return 0;
  }
  return space;
}

long ParsePositive(const std::string& text) {
  // Nine digits at most keep n within 999999999, which fits a 32-bit long, so the loop cannot
  // overflow. Leading zeros count as digits: "007" gives 7, while "0" and "+7" give -1.
  if (text.empty() || text.size() > 9) return -1;
  long n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n > 0 ? n : -1;
}

}  // namespace tyxocli
