#pragma once
// Field operations on a record in memory. Occurrences and directory positions are 1-based.
// These are the structured changes the program makes to fields: no field content is ever
// parsed as commands.
#include <string>
#include <string_view>

#include "engine/record.h"

namespace tyxo {

bool ValidTag(int tag);
// True when the text may be field content (it holds no NUL byte).
bool ValidContent(std::string_view text);

// The text of subfield `code` (the first "^" + code, the code compared without regard to ASCII
// case) up to the next "^" or the end; nullopt-like false when absent.
bool FindSubfield(std::string_view field, char code, std::string_view& out);

// Adds an occurrence at the end of the record.
void AddField(Record& r, int tag, std::string_view text);
// Puts text in place of occurrence occ; an occ past the last adds it at the end. False (nothing
// changed) for occ < 1.
bool ReplaceField(Record& r, int tag, int occ, std::string_view text);
// Deletes occurrence occ, or every occurrence for occ 0; the later occurrences move up.
// Returns the number of occurrences deleted.
int DeleteField(Record& r, int tag, int occ);
// Moves occurrence occ of tag to the end of the record; false when it is absent.
bool MoveFieldToEnd(Record& r, int tag, int occ);
// Puts the fields in tag order; occurrences of one tag keep their order.
void SortFields(Record& r);

}  // namespace tyxo
