#pragma once
// The subcommands of the tyxo tool. Each command lives in a file of its own and is listed in the
// table of commands.cpp; `tyxo --help` prints the table with each command's help text.
#include <string>
#include <vector>

namespace tyxocli {

struct Command {
  const char* name;
  const char* usage;    // arguments after the command name
  const char* summary;  // one line
  const char* help;     // the full description, lines ending in "\n"
  // The arguments after the command name; the exit status (0 ok, 1 failure, 2 usage).
  int (*run)(const std::vector<std::string>& args);
};

const std::vector<Command>& Commands();
const Command* FindCommand(const std::string& name);

extern const Command kCreateCommand;
extern const Command kLoadCommand;
extern const Command kDumpCommand;
extern const Command kCheckCommand;
extern const Command kLocksCommand;
extern const Command kReindexCommand;
extern const Command kSearchCommand;
extern const Command kTermsCommand;
extern const Command kFormatCommand;

}  // namespace tyxocli
