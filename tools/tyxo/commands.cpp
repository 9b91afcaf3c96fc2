/*
 * Holds the single table of subcommands that main looks names up in and prints its help from; an
 * unknown name gives a null pointer.
 */
#include "commands.h"

namespace tyxocli {

const std::vector<Command>& Commands() {
  static const std::vector<Command> table = {
      kCreateCommand, kLoadCommand,   kDumpCommand,  kCheckCommand,  kReindexCommand,
      kSearchCommand, kTermsCommand, kFormatCommand, kLocksCommand,
  };
  return table;
}

const Command* FindCommand(const std::string& name) {
  for (const auto& c : Commands())
    if (name == c.name) return &c;
  return nullptr;
}

}  // namespace tyxocli
