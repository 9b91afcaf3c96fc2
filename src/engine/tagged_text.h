#pragma once
// Records as tagged text: one group "<" + tag + ">" + content + "</" + tag + ">" per field
// occurrence, in record order, nothing between groups.
#include <string>
#include <string_view>
#include <vector>

#include "engine/record.h"

namespace tyxo {

// The record's fields as tagged text, tags in decimal without leading zeros.
std::string DumpTaggedText(const Record& record);

// Parses tagged text into fields: 0, or kBadCommand with `error` naming the byte offset.
// Tags may have leading zeros; blanks (space, tab, CR, LF) may stand between groups; a group ends
// at the first "</" + its own tag + ">" after its start (the closing tag compared as a number),
// so content may hold "<" and ">".
int ParseTaggedText(std::string_view text, std::vector<Field>& out, std::string* error = nullptr);

}  // namespace tyxo
