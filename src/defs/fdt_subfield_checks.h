#pragma once
// The rules of the subfield editor (CFdtSubfieldDlg) without widgets: which of the eleven values
// of a 100 occurrence may be changed, by the kind of definition, and the checks its OK runs on
// them in order, naming the message of the first that fails.
// Internal to src/defs.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "defs/fdt_subfield_def.h"

enum class FdtDefinitionKind {
  FixedLength,       // 020 not "0": one occurrence per group of positions
  WithSubfields,     // 020 "0", 006 not "0": one occurrence per subfield code
  WithoutSubfields,  // 020 "0", 006 "0": at most one occurrence naming the field
};
FdtDefinitionKind DefinitionKind(std::string_view fixedLength, std::string_view hasSubfields);

// Read-only values: c, r and o of a fixed-length definition; d and o with subfields; c, n, r, l,
// d and o without subfields.
bool IsValueEditable(FdtDefinitionKind kind, int index);
// The values the kind fixes before the editor opens: r "0" for a fixed length, r and l "0"
// without subfields.
void ApplyKindValues(FdtSubfieldDef& values, FdtDefinitionKind kind);

// The label of a value (the static beside its edit): entries 90 to 99 for c to f, 80 for a.
int SubfieldLabelEntry(int index);

// The value of the digits a text begins with; nullopt when it does not begin with a digit.
std::optional<int> LeadingNumber(std::string_view text);

struct FdtSubfieldContext {
  FdtDefinitionKind kind = FdtDefinitionKind::WithSubfields;
  std::vector<std::string> otherCodes;  // ^c of the definition's other 100 occurrences
  std::vector<std::string> otherNames;  // their ^n
};

struct FdtSubfieldProblem {
  int entry = 0;        // message table entry; 0 when every check passed
  int labelledBy = -1;  // the value whose label leads the message; -1 none
  int focus = -1;       // the value whose edit takes the focus; -1 none
};

// OK's checks in order; the first that fails is returned. Checks that pass may change values as
// they go: d is cut to the length l, and kind 2 sets the options a to "replace:".
FdtSubfieldProblem CheckSubfieldValues(FdtSubfieldDef& values, const FdtSubfieldContext& context);
// The problem's text: the value's label + " " + the entry's text when labelled, else the text.
std::string SubfieldProblemText(const FdtSubfieldProblem& problem);
