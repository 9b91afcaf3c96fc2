/*
 * Builds a display line from a code-table record, converting the code and the description
 * separately before joining them.
 */
#include "db/code_list.h"

#include "db/codepage_conversion.h"

int DescriptionTag(char descField) { return (descField >= '0' && descField <= '9') ? descField - '0' : 0; }

std::string CodeListLine(const tyxo::Record& record, char descField) {
  auto first = [&](int tag) {
    // Tag 0 skips the lookup, so a blank descField leads to field 3.
    const tyxo::Field* f = tag > 0 ? record.Find(tag, 1) : nullptr;
    return f ? f->data : std::string();
  };
  std::string description = first(DescriptionTag(descField));
  if (description.empty()) description = first(codetable::kDescription);
  return ConvertDbToWindows(first(codetable::kCode)) + " - " + ConvertDbToWindows(description);
}
