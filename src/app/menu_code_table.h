#pragma once
// Internal to src/app: the fixed table that maps the menu codes of the menu databases to command
// ids.
#include <span>

struct MenuCodeEntry {
  int code;
  int commandId;
};

// The table's rows in order, ending with the row {0, 0}.
std::span<const MenuCodeEntry> MenuCodeTable();

// The command id of the first row with that code; 0 when no row has it.
int LookupMenuCode(int code);
