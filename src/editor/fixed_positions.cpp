/*
 * Lays subfield definitions end to end as character ranges, with layout.total as the running
 * offset: lengths 6, 1 and 4 start at 0, 6 and 7 and total 11.
 */
#include "editor/fixed_positions.h"

#include <algorithm>

#include "db/field_dictionary.h"
#include "platform/codepage.h"

PositionLayout BuildPositionLayout(const CFieldDictionary& dictionary, const std::string& tag, const std::string& code) {
  PositionLayout layout;
  const std::string wanted = platform::UpperWin1252(code);
  for (const FieldDef& d : dictionary.Entries()) {
    if (d.tag != tag || platform::UpperWin1252(d.typeCode) != wanted) continue;
    layout.found = true;
    for (int k = 0; k < std::min(d.subfieldCount, kSubfieldSlots); ++k) {
      const SubfieldDef& s = d.subfields[static_cast<size_t>(k)];
      PositionDef p;
      p.start = layout.total;
      // A negative length counts as 0, so no position can start before the one ahead of it.
      p.length = std::max(0, s.length);
      p.kind = s.kind;
      p.label = s.name;
      p.table = s.table;
      p.key = s.key;
      p.format = s.format;
      p.options = s.options;
      layout.total += p.length;
      layout.positions.push_back(std::move(p));
    }
  }
  return layout;
}
