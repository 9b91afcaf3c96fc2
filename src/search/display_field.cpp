/*
 * Reads field text for the search window: it lists a definition table as "tag - name" items, takes
 * the tag back out of such an item, and flattens a hit's field for the grid.
 */
#include "search/display_field.h"

#include <array>

#include "db/database.h"
#include "engine/status.h"
#include "platform/decimal.h"

namespace {

constexpr int kMaxText = 255;

std::string FirstOccurrence(CTyxoDatabase& db, int tag) {
  std::array<char, kMaxText + 1> buffer{};
  db.GetField(tag, 0, 1, buffer.data(), kMaxText);
  // The buffer has one character more than the length passed to GetField, so the terminator fits.
  buffer[kMaxText] = '\0';
  return buffer.data();
}

}  // namespace

std::vector<std::string> ReadDisplayFields(const std::string& fdtPath) {
  std::vector<std::string> items;
  CTyxoDatabase fdt;
  if (fdt.Open(fdtPath) < 0) {
    fdt.Close();
    return items;
  }
  const int last = fdt.GetLastMfn();
  for (int mfn = 1; mfn <= last; ++mfn) {
    // A deleted definition is listed too; one that cannot be read has no content to list.
    const int rc = fdt.Read(mfn, false);
    if (rc != tyxo::kOk && rc != tyxo::kLocked && rc != tyxo::kDeleted) continue;
    items.push_back(FirstOccurrence(fdt, 1) + " - " + FirstOccurrence(fdt, 2));
  }
  fdt.Close();
  return items;
}

int DisplayFieldTag(const std::string& item) {
  const std::size_t dash = item.find(" - ");
  // Without " - " find returns npos and substr keeps the whole item.
  return platform::ReadInt(std::string_view(item).substr(0, dash));
}

std::string HitDisplayText(CTyxoDatabase& db, int tag) {
  const std::string field = FirstOccurrence(db, tag);
  std::string text;
  for (std::size_t i = 0; i < field.size(); ++i) {
    // "^aCats^bDogs" becomes ";Cats;Dogs"; a "^" at the very end just adds ";".
    if (field[i] == '^') {
      text += ';';
      ++i;  // the subfield code goes with its delimiter
    } else {
      text += field[i];
    }
  }
  return text;
}
