#pragma once
// The checks of the field definition editor that name a message table entry: those of a value
// committed into a row of the detail grid (a warning: the value stays in the row) and the save
// rules of a definition.
#include <string>
#include <vector>

#include "db/fdt21_record.h"

class FdtDetailRows;

struct FdtCommitContext {
  int ldrBase = 9999;
  std::string highlightedName;          // the name of the highlighted list row
  std::vector<std::string> otherNames;  // the names of the other list rows
};

// The entry of the first check that `value`, committed into detail row r, fails; 0 when none.
// Entries 382 and 384 follow the row's label in the message (LabelledEntry).
int CheckCommittedValue(const FdtDetailRows& rows, int r, const std::string& value, const FdtCommitContext& context);
bool LabelledEntry(int entry);

// The entry of a save problem; 0 for none.
int SaveProblemEntry(FdtSaveProblem problem);
