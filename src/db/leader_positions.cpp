/*
 * Selects the definition records that describe leader positions by their tag and extracts the
 * code-list reference from each one's first subfield occurrence.
 */
#include "db/leader_positions.h"

#include "db/codepage_conversion.h"
#include "db/fdt21_record.h"
#include "db/subfields.h"

bool InLeaderPositionRange(const tyxo::Record& record, int base) {
  const tyxo::Field* f = record.Find(fdt21::kTag, 1);
  if (!f) return false;
  long long tag = DecimalValue(f->data);
  // Both ends are included: base 3000 accepts 3000 to 3018. The sum is widened so a large base
  // cannot overflow int.
  return tag >= base && tag <= static_cast<long long>(base) + 18;
}

LeaderPositionDef MakeLeaderPositionDef(const tyxo::Record& record) {
  const tyxo::Field* f = record.Find(fdt21::kSubfield, 1);
  std::string occ = f ? f->data : std::string();
  LeaderPositionDef d;
  d.table = ConvertDbToWindows(SubfieldText(occ, 'x'));
  d.key = ConvertDbToWindows(SubfieldText(occ, 'k'));
  std::string format = ConvertDbToWindows(SubfieldText(occ, 'f'));
  d.descField = format.size() >= 2 ? format[1] : ' ';
  return d;
}
