#pragma once
// The checks the worksheet editor's small dialogs make before they close with OK. Each gives the
// message-table entry to show, or 0 when the values pass.
#include <array>
#include <string>
#include <vector>

#include "db/worksheet.h"

// A "^" would cut the stored line or tab into subfields, so labels, field validations, tab
// captions and range lists may not hold one (default content and quick help escape it).
bool HoldsCaret(const std::string& text);

// The line dialog: a label or a validation holding "^".
int CheckLineTexts(const std::string& label, const std::string& validation);

// The tabs dialog: a range list whose first number, or the number after its first "-", is above
// 999; then a caption or range list holding "^".
int CheckTabs(const std::array<WorksheetTab, 10>& tabs);

// The new-worksheet dialog: a name equal, ignoring case, to one not allowed.
int CheckNewName(const std::string& name, const std::vector<std::string>& notAllowed);
