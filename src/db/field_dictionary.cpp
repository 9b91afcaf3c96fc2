/*
 * Turns fdt21 records into FieldDef entries and keeps them sorted by tag text. MakeFieldDef splits
 * the raw occurrences into subfields, converts each text to the Windows code page and expands the
 * indicator values. The dictionary then places the result by tag and answers lookups with a linear
 * search.
 */
#include "db/field_dictionary.h"

#include <algorithm>

#include "db/codepage_conversion.h"
#include "db/fdt21_record.h"
#include "db/subfields.h"

namespace {

std::string FieldText(const tyxo::Record& record, int tag) {
  const tyxo::Field* f = record.Find(tag, 1);
  return f ? ConvertDbToWindows(f->data) : std::string();
}

std::vector<std::string> Occurrences(const tyxo::Record& record, int tag) {
  std::vector<std::string> out;
  for (const auto& f : record.fields)
    if (f.tag == tag) out.push_back(f.data);
  return out;
}

std::vector<std::pair<std::string, std::string>> IndicatorOccurrences(const tyxo::Record& record, int tag) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& occ : Occurrences(record, tag)) out.emplace_back(SubfieldText(occ, 'n'), SubfieldText(occ, 't'));
  return out;
}

}  // namespace

int ExpandIndicatorValues(const std::vector<std::pair<std::string, std::string>>& occurrences,
                          std::array<IndicatorValue, kMaxIndicatorValues>& out) {
  int count = 0;
  // Returns false once all 15 entries are taken, which is the signal for the loops below to stop.
  auto put = [&](std::string value, const std::string& text) {
    if (count >= kMaxIndicatorValues) return false;
    if (text.empty()) value.clear();  // an entry without a text stays empty, but counts
    out[static_cast<size_t>(count++)] = {std::move(value), text};
    return true;
  };
  for (size_t i = 0; i < occurrences.size(); ++i) {
    const std::string& v = occurrences[i].first;
    // Only the first occurrence can mark the indicator as unused; a later "?" is taken as an
    // ordinary value.
    if (i == 0 && v == "?") return 0;
    std::string text = ConvertDbToWindows(occurrences[i].second);
    // The search starts at the second character, so a lone "-" or a leading one is a literal value
    // and not a range.
    size_t dash = v.size() > 1 ? v.find('-', 1) : std::string::npos;
    if (dash == std::string::npos) {
      if (!put(ConvertDbToWindows(v), text)) break;
      continue;
    }
    int lo = DecimalValue(std::string_view(v).substr(0, dash));
    int hi = DecimalValue(std::string_view(v).substr(dash + 1));
    // "0-3" gives 0, 1, 2, 3 and "3-1" gives 3, 2, 1; equal ends give one entry.
    int step = lo <= hi ? 1 : -1;
    // At most the free entries are generated, so a huge range costs nothing.
    for (long long n = lo;; n += step) {
      if (!put(std::to_string(n), text)) break;
      if (n == hi) break;
    }
    if (count >= kMaxIndicatorValues) break;
  }
  return count;
}

FieldDef MakeFieldDef(const tyxo::Record& record) {
  FieldDef d;
  d.tag = FieldText(record, fdt21::kTag);
  d.name = FieldText(record, fdt21::kName);
  d.label = d.name;
  d.repeatable = DecimalValue(FieldText(record, fdt21::kRepeatable));
  d.hasSubfields = DecimalValue(FieldText(record, fdt21::kHasSubfields));
  d.fixedLength = DecimalValue(FieldText(record, fdt21::kFixedLength));
  // Depends on fixedLength being read just before; a variable-length field keeps an empty type
  // code whatever 004 holds.
  if (d.fixedLength != 0) d.typeCode = FieldText(record, fdt21::kTypeCode);
  d.manualRef = FieldText(record, fdt21::kManualRef);
  d.extraText = FieldText(record, fdt21::kExtraText);
  d.inWorksheet = true;
  d.indicator1Count = ExpandIndicatorValues(IndicatorOccurrences(record, fdt21::kIndicator1), d.indicator1);
  d.indicator2Count = ExpandIndicatorValues(IndicatorOccurrences(record, fdt21::kIndicator2), d.indicator2);

  auto subfields = Occurrences(record, fdt21::kSubfield);
  // Counts every occurrence, including those the loop below skips because their order has no slot.
  d.subfieldCount = static_cast<int>(subfields.size());
  for (const auto& occ : subfields) {
    auto text = [&](char code) { return ConvertDbToWindows(SubfieldText(occ, code)); };
    auto number = [&](char code) { return DecimalValue(SubfieldText(occ, code)); };
    int order = number('o');
    // An absent or zero ^o shares slot 0 with order 1. Order 36 takes the last slot, 35, and order
    // 37 or a negative one is skipped.
    int slot = order == 0 ? 0 : order - 1;
    if (slot < 0 || slot >= kSubfieldSlots) continue;
    SubfieldDef& s = d.subfields[static_cast<size_t>(slot)];
    // Two occurrences with the same order land in one slot, and the later one replaces the earlier
    // completely.
    s = SubfieldDef{};
    s.order = order;
    if (d.fixedLength == 0) s.code = text('c');
    s.name = text('n');
    s.repeatable = number('r');
    s.length = number('l');
    s.defaultValue = text('d');
    s.kind = number('w');
    s.table = text('x');
    s.key = text('k');
    s.format = text('f');
    s.options = text('a');
    s.extra = text('u');
  }
  return d;
}

void CFieldDictionary::Insert(FieldDef def) {
  // Tags compare as text, so "100" sorts before "20". Records arriving in ascending tag order are
  // appended here without a search.
  if (entries_.empty() || !(def.tag < entries_.back().tag)) {
    entries_.push_back(std::move(def));
    return;
  }
  // Stops at the first entry not below the new tag, so a repeated tag inside the list becomes the
  // one FirstOf returns. Inserting can move the entries, so pointers from FirstOf must not be kept
  // across it.
  auto at = std::find_if(entries_.begin(), entries_.end(), [&](const FieldDef& e) { return !(e.tag < def.tag); });
  entries_.insert(at, std::move(def));
}

int CFieldDictionary::FirstIndexOf(const std::string& tag) const {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].tag == tag) return static_cast<int>(i);
  }
  return -1;
}

const FieldDef* CFieldDictionary::FirstOf(const std::string& tag) const {
  const int i = FirstIndexOf(tag);
  return i < 0 ? nullptr : &entries_[static_cast<size_t>(i)];
}

// Compares the first character of the code, case included. Definitions from MakeFieldDef with a
// fixed length have no codes, so they give nullptr.
const SubfieldDef* FindSubfield(const FieldDef& def, char code) {
  for (int i = 0; i < def.subfieldCount && i < kSubfieldSlots; ++i) {
    const SubfieldDef& s = def.subfields[static_cast<size_t>(i)];
    if (!s.code.empty() && s.code[0] == code) return &s;
  }
  return nullptr;
}
