#pragma once
// The code-list search of the code pickers and leader lists.
#include <string>
#include <vector>

// Searches a code-table database (path; its index definition "@" + path and its inverted file)
// in an engine space of its own and gives one line per hit, in hit order, all of them: the code
// (field 2), " - " and the description (the field named by the digit descField, or field 3 when
// that is empty); a hit whose record cannot be read is left out. A database that cannot be
// opened, or a search without hits, gives none.
std::vector<std::string> SearchCodeList(const std::string& expression, const std::string& database, char descField);
