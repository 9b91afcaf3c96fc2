// tyxo: the engine's command-line tool.
#include <cstdio>
#include <string>
#include <vector>

#include "commands.h"
#include "engine/tyxo.h"

namespace {

// Walks the command table twice, first for the one-line summaries and then for the full texts. The
// help strings bring their own line ends, so the second format ends without one.
void PrintHelp() {
  std::printf("usage: tyxo COMMAND [ARGUMENTS]\n\n");
  std::printf("Works on Tyxo databases: DB is the path of a database with or without \".mst\".\n");
  std::printf("Exit status: 0 done, 1 failed, 2 wrong usage.\n\ncommands:\n");
  for (const auto& c : tyxocli::Commands()) std::printf("  %-8s %s\n", c.name, c.summary);
  for (const auto& c : tyxocli::Commands()) std::printf("\ntyxo %s %s\n%s", c.name, c.usage, c.help);
  std::printf("\ntyxo help [COMMAND], tyxo COMMAND --help: this text, or one command's part of it.\n");
  std::printf("After \"--\" every argument is taken as it is (a format or expression starting with \"-\").\n");
}

void PrintCommandHelp(const tyxocli::Command& c) { std::printf("usage: tyxo %s %s\n%s", c.name, c.usage, c.help); }

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    std::fprintf(stderr, "tyxo: a command is needed (see 'tyxo --help')\n");
    return 2;
  }
  const std::string& name = args[0];
  // Help words are tested before the command lookup, so a table entry named "help" could not be
  // reached. Arguments after the first command name are ignored here.
  if (name == "--help" || name == "-h" || name == "help") {
    if (args.size() > 1) {
      if (const auto* c = tyxocli::FindCommand(args[1])) {
        PrintCommandHelp(*c);
        return 0;
      }
      std::fprintf(stderr, "tyxo: unknown command '%s' (see 'tyxo --help')\n", args[1].c_str());
      return 2;
    }
    PrintHelp();
    return 0;
  }
  const auto* command = tyxocli::FindCommand(name);
  if (!command) {
    std::fprintf(stderr, "tyxo: unknown command '%s' (see 'tyxo --help')\n", name.c_str());
    return 2;
  }
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  for (const auto& a : rest) {
    // Help is looked for at every position before "--", and finding it keeps the command from
    // running. With "search DB -- -h" the loop stops at "--", and "-h" reaches the command as
    // text.
    if (a == "--") break;  // text from here on
    if (a == "--help" || a == "-h") {
      PrintCommandHelp(*command);
      return 0;
    }
  }
  const int status = command->run(rest);
  // The last flush of what the command wrote: a failure makes the command fail.
  if (TyxoDeleteApplication(TyxoNewApplication()) != 0 && status == 0) {
    // Only a status of 0 is replaced by 1: a command that already failed keeps its own status, so
    // a usage error still exits with 2.
    std::fprintf(stderr, "tyxo: cannot flush the databases written to the disk\n");
    return 1;
  }
  return status;
}
