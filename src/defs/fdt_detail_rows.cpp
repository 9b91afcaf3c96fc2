/*
 * Turns a definition record into rows for the grid and back into a record. The structure table
 * drives both loaders: it sets the order of the fields, their labels and their marks, and each
 * field gets at least one row even when the record lacks it. Rows of one tag therefore stand
 * together, which adding and removing occurrences rely on. ToRecord gathers the values by tag
 * again for saving.
 */
#include "defs/fdt_detail_rows.h"

#include <algorithm>
#include <cstdio>

#include "db/database.h"
#include "db/message_entries.h"
#include "db/message_table.h"
#include "db/subfields.h"

namespace {

// Pads with zeros, so 4 becomes "004"; searches compare the number, while RemoveOrClear compares
// this text.
std::string ThreeDigits(int tag) {
  char text[8];
  std::snprintf(text, sizeof text, "%03d", tag);
  return text;
}

FdtDetailRow RowOf(const FdtStructureField& field, const std::string& value) {
  FdtDetailRow row;
  row.tag = ThreeDigits(field.tag);
  row.repeatGlyph = field.perOccurrence ? "%" : "";
  row.label = Msg(field.labelEntry);
  row.value = value;
  row.expandable = field.valueEditor;
  return row;
}

}  // namespace

// The table is built once, on the first call. The subfield entry has to stay last: AddOccurrence
// renumbers every row below the new one without looking at its tag.
const std::vector<FdtStructureField>& FdtStructure() {
  static const std::vector<FdtStructureField> fields = {
      {fdt21::kTag, msg::kFdtLabelTag, false, false, ""},
      {fdt21::kName, msg::kFdtLabelName, false, false, ""},
      {fdt21::kTypeCode, msg::kFdtLabelTypeCode, false, false, ""},
      {fdt21::kRepeatable, msg::kFdtLabelRepeatable, false, false, ""},
      {fdt21::kHasSubfields, msg::kFdtLabelHasSubfields, false, false, ""},
      {fdt21::kIndicator1, msg::kFdtLabelIndicator1, true, true, "nt"},
      {fdt21::kIndicator2, msg::kFdtLabelIndicator2, true, true, "nt"},
      {fdt21::kFixedLength, msg::kFdtLabelFixedLength, false, false, ""},
      {fdt21::kManualRef, msg::kFdtLabelManual, false, false, ""},
      {fdt21::kSubfield, msg::kFdtLabelSubfields, true, true, "cnorldwxkfa"},
  };
  return fields;
}

std::vector<FdtFieldSummary> FdtStructureSummaries() {
  std::vector<FdtFieldSummary> out;
  for (const FdtStructureField& f : FdtStructure()) {
    FdtFieldSummary s;
    s.tag = ThreeDigits(f.tag);
    s.name = Msg(f.labelEntry);
    s.repeatable = f.perOccurrence;
    s.expandable = f.valueEditor;
    out.push_back(s);
  }
  return out;
}

std::string ReadWholeField(CTyxoDatabase& db, int tag, int occ) {
  // No field is longer than its record, so the record's length bounds the text.
  const int size = std::max(db.GetRecordLength(), 0);
  // The extra byte leaves room for a terminator beyond the size passed to GetField.
  std::string buffer(static_cast<size_t>(size) + 1, '\0');
  const int n = db.GetField(tag, 0, occ, buffer.data(), size);
  // Cuts the buffer to the length reported; a negative result becomes 0 and gives an empty string.
  buffer.resize(static_cast<size_t>(std::clamp(n, 0, size)));
  return buffer;
}

void FdtDetailRows::Clear() {
  rows_.clear();
  // Both loaders go through Clear, so each load counts as a new version of the rows.
  ++version_;
}

void FdtDetailRows::Load(CTyxoDatabase& db) {
  Clear();
  for (const FdtStructureField& field : FdtStructure()) {
    // A negative count is treated as none, and the field then gets a single empty row the user can
    // fill.
    const int count = std::max(db.GetOccurrenceCount(field.tag), 0);
    for (int occ = 1; occ <= count; ++occ) rows_.push_back(RowOf(field, ReadWholeField(db, field.tag, occ)));
    if (count == 0) rows_.push_back(RowOf(field, ""));
  }
}

void FdtDetailRows::LoadNewDefinition() {
  const Fdt21Record blank = Fdt21Record::NewDefinition();
  const std::vector<std::pair<int, std::string>> values = blank.FieldsInWriteOrder();
  Clear();
  for (const FdtStructureField& field : FdtStructure()) {
    // Only the first value of a tag is taken, so a new definition starts with exactly one row per
    // field; a field the blank record lacks starts empty.
    auto it = std::find_if(values.begin(), values.end(), [&](const auto& v) { return v.first == field.tag; });
    rows_.push_back(RowOf(field, it == values.end() ? "" : it->second));
  }
}

std::string FdtDetailRows::FirstValue(int tag) const {
  const int r = FirstRow(tag);
  return r > 0 ? Row(r).value : "";
}

int FdtDetailRows::FirstRow(int tag) const {
  for (int r = 1; r <= Count(); ++r)
    if (DecimalValue(Row(r).tag) == tag) return r;
  return 0;
}

bool FdtDetailRows::AddOccurrence(int r) {
  // An empty row cannot be repeated; it has to be filled first.
  if (r < 1 || r > Count() || Row(r).value.empty()) return false;
  // A copy, not a reference, because the insertion below can move the rows in memory. The new row
  // also takes its tag, label and marks from it.
  const FdtDetailRow source = Row(r);
  const int tag = DecimalValue(source.tag);
  auto at = rows_.begin() + r;  // just after row r
  FdtDetailRow added = source;
  if (tag == fdt21::kIndicator1 || tag == fdt21::kIndicator2) {
    // A new indicator goes after the last row of its tag, and only if no row from r down already
    // holds the unused value.
    for (; at != rows_.end() && at->tag == source.tag; ++at) {}
    for (int k = r; k <= Count() && Row(k).tag == source.tag; ++k)
      if (Row(k).value == fdt21::kUnusedIndicator) return false;
    added.value = std::string(fdt21::kUnusedIndicator);
  } else if (tag == fdt21::kSubfield) {
    // A new subfield goes directly below row r and takes the next order number; those below move
    // up by one. With orders 1, 2, 3 and r on 2, the new row gets 3 and the old 3 becomes 4.
    added.value = NewSubfieldOccurrence(SubfieldOrder(source.value) + 1);
    for (auto below = at; below != rows_.end(); ++below)
      below->value = WithSubfieldOrder(below->value, SubfieldOrder(below->value) + 1);
  } else {
    return false;
  }
  rows_.insert(at, added);
  return true;
}

// Returns true only when a row was taken out; a field's sole row is emptied instead, so no field
// disappears from the grid.
bool FdtDetailRows::RemoveOrClear(int r) {
  if (r < 1 || r > Count()) return false;
  const std::string tag = Row(r).tag;
  const auto sameTag = std::count_if(rows_.begin(), rows_.end(), [&](const FdtDetailRow& x) { return x.tag == tag; });
  if (sameTag < 2) {
    Row(r).value.clear();
    return false;
  }
  rows_.erase(rows_.begin() + (r - 1));
  if (DecimalValue(tag) == fdt21::kSubfield) {
    // After the erase this position is the row that followed the removed one. Removing order 2
    // from 1, 2, 3 turns 3 into 2 and closes the gap.
    for (auto it = rows_.begin() + (r - 1); it != rows_.end(); ++it)
      if (it->tag == tag) it->value = WithSubfieldOrder(it->value, SubfieldOrder(it->value) - 1);
  }
  return true;
}

Fdt21Record FdtDetailRows::ToRecord() const {
  Fdt21Record rec;
  auto single = [&](int tag) { return FirstValue(tag); };
  // Values keep their row order, and empty ones are passed on too, so a cleared indicator or
  // subfield row arrives in the record as an empty string.
  auto all = [&](int tag) {
    std::vector<std::string> values;
    for (const FdtDetailRow& row : rows_)
      if (DecimalValue(row.tag) == tag) values.push_back(row.value);
    return values;
  };
  rec.tag = single(fdt21::kTag);
  rec.name = single(fdt21::kName);
  rec.typeCode = single(fdt21::kTypeCode);
  rec.repeatable = single(fdt21::kRepeatable);
  rec.hasSubfields = single(fdt21::kHasSubfields);
  rec.indicator1 = all(fdt21::kIndicator1);
  rec.indicator2 = all(fdt21::kIndicator2);
  rec.fixedLength = single(fdt21::kFixedLength);
  rec.manualRef = single(fdt21::kManualRef);
  rec.subfields = all(fdt21::kSubfield);
  return rec;
}

// Forces the fixed values of a leader position: not repeatable, no subfields, length 1, and no
// type code, indicators or manual reference. Tag, name and subfield rows keep what they hold, and
// no row is added or removed.
void FdtDetailRows::ApplyLeaderPositionValues() {
  for (FdtDetailRow& row : rows_) {
    switch (DecimalValue(row.tag)) {
      case fdt21::kRepeatable:
      case fdt21::kHasSubfields: row.value = "0"; break;
      case fdt21::kFixedLength: row.value = "1"; break;
      case fdt21::kTypeCode:
      case fdt21::kIndicator1:
      case fdt21::kIndicator2:
      case fdt21::kManualRef: row.value.clear(); break;
      default: break;
    }
  }
}
