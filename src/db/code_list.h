#pragma once
// Internal to src/db: code lists. The code-table databases hold one code per record, field 2 the
// code and field 3 its default description; a code list line is the code, " - " and its
// description.
#include <string>

#include "engine/record.h"

namespace codetable {
inline constexpr int kCode = 2;
inline constexpr int kDescription = 3;
}  // namespace codetable

// The tag of the description field named by a digit; a blank or any other character gives 0.
int DescriptionTag(char descField);

// The line of one code-table record (database text in, Windows text out): the code, " - " and
// the description field's occurrence 1, or field 3 when that is empty.
std::string CodeListLine(const tyxo::Record& record, char descField);
