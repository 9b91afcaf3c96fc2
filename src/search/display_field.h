#pragma once
// The display field of the search window: the field shown beside each hit's MFN, chosen from the
// field definition table of the searched catalogue.
#include <string>
#include <vector>

class CTyxoDatabase;

// One item per record of the field definition table at fdtPath, deleted records included, in
// MFN order: its tag (field 1) and name (field 2), each at most 255 characters, joined by " - ";
// records that cannot be read are left out.
// Empty when the table does not open.
std::vector<std::string> ReadDisplayFields(const std::string& fdtPath);

// The tag of an item: the number before " - " (the whole item when it has none).
int DisplayFieldTag(const std::string& item);

// The display text of the current record of db: the first occurrence of tag (at most 255
// characters, "" when absent) with every "^" and the character after it replaced by ";".
std::string HitDisplayText(CTyxoDatabase& db, int tag);
