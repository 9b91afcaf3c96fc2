/*
 * Keeps the rules of a field definition as plain functions on text values, without touching the
 * engine. An editor starts from NewDefinition, edits the 100 occurrences through the insert and
 * remove functions, which keep ^o in step, and calls CheckFdt21Save before writing what
 * FieldsInWriteOrder returns. Flags and lengths stay text and are turned into numbers only where a
 * rule needs it.
 */
#include "db/fdt21_record.h"

#include "db/subfields.h"
#include "platform/codepage.h"

// The result does not pass CheckFdt21Save as it stands: the tag is empty, and 006 is "1" while the
// single occurrence has no ^c yet.
Fdt21Record Fdt21Record::NewDefinition() {
  Fdt21Record r;
  r.repeatable = "0";
  r.hasSubfields = "1";
  r.indicator1 = {std::string(fdt21::kUnusedIndicator)};
  r.indicator2 = {std::string(fdt21::kUnusedIndicator)};
  r.fixedLength = "0";
  r.subfields = {NewSubfieldOccurrence(1)};
  return r;
}

bool Fdt21Record::IsFixedLength() const { return DecimalValue(fixedLength) != 0; }

std::vector<std::pair<int, std::string>> Fdt21Record::FieldsInWriteOrder() const {
  std::vector<std::pair<int, std::string>> out;
  // Both helpers drop empty values, so an emptied value vanishes from the record instead of being
  // stored as an empty field.
  auto one = [&](int tag, const std::string& v) {
    if (!v.empty()) out.emplace_back(tag, v);
  };
  auto all = [&](int tag, const std::vector<std::string>& vs) {
    for (const auto& v : vs) one(tag, v);
  };
  one(fdt21::kTag, tag);
  one(fdt21::kName, name);
  one(fdt21::kTypeCode, typeCode);
  one(fdt21::kRepeatable, repeatable);
  one(fdt21::kHasSubfields, hasSubfields);
  all(fdt21::kIndicator1, indicator1);
  all(fdt21::kIndicator2, indicator2);
  one(fdt21::kFixedLength, fixedLength);
  one(fdt21::kManualRef, manualRef);
  all(fdt21::kSubfield, subfields);
  return out;
}

const std::vector<int>& Fdt21SingleTags() {
  static const std::vector<int> tags = {fdt21::kTag,         fdt21::kName,        fdt21::kTypeCode,
                                        fdt21::kRepeatable,  fdt21::kHasSubfields, fdt21::kFixedLength,
                                        fdt21::kManualRef};
  return tags;
}

const std::vector<int>& Fdt21RepeatedTags() {
  static const std::vector<int> tags = {fdt21::kIndicator1, fdt21::kIndicator2, fdt21::kSubfield};
  return tags;
}

std::string NewSubfieldOccurrence(int order) { return "^o" + std::to_string(order) + "^r0^l0^w0"; }

int SubfieldOrder(std::string_view occurrence) { return DecimalValue(SubfieldText(occurrence, 'o')); }

std::string WithSubfieldOrder(std::string_view occurrence, int order) {
  return ReplaceSubfield(occurrence, 'o', std::to_string(order));
}

// The new order comes from the ^o of the occurrence before it, not from the index. With orders 1,
// 2, 3 and after = 0, the last two become 3 and 4 and the new one takes 2. An index past the end,
// and so any index on an empty list, changes nothing.
void InsertSubfieldOccurrenceAfter(std::vector<std::string>& occurrences, size_t after) {
  if (after >= occurrences.size()) return;
  for (size_t i = after + 1; i < occurrences.size(); ++i)
    occurrences[i] = WithSubfieldOrder(occurrences[i], SubfieldOrder(occurrences[i]) + 1);
  int order = SubfieldOrder(occurrences[after]) + 1;
  occurrences.insert(occurrences.begin() + static_cast<std::ptrdiff_t>(after) + 1,
                     NewSubfieldOccurrence(order));
}

void RemoveSubfieldOccurrence(std::vector<std::string>& occurrences, size_t index) {
  if (index >= occurrences.size()) return;
  occurrences.erase(occurrences.begin() + static_cast<std::ptrdiff_t>(index));
  // After the erase, index already points at the first occurrence behind the removed one. Removing
  // index 0 from orders 1, 2, 3 leaves 1, 2.
  for (size_t i = index; i < occurrences.size(); ++i)
    occurrences[i] = WithSubfieldOrder(occurrences[i], SubfieldOrder(occurrences[i]) - 1);
}

bool IsLeaderPositionTag(std::string_view tag, int ldrBase) {
  if (tag.empty()) return false;
  // Widened before subtracting so that extreme values cannot overflow. With base 900, tag 907
  // gives offset 7 and matches, while 910 gives 10 and does not.
  long long offset = static_cast<long long>(DecimalValue(tag)) - ldrBase;
  return offset == 5 || offset == 6 || offset == 7 || offset == 17 || offset == 18;
}

namespace {
bool AllEmpty(const std::vector<std::string>& vs) {
  for (const auto& v : vs)
    if (!v.empty()) return false;
  return true;
}
}  // namespace

// The flags are compared as text, so "01" in 020 does not match "1". Indicator lists holding only
// empty strings count as absent, since they would not be written either.
bool MeetsLeaderPositionValues(const Fdt21Record& rec) {
  return rec.repeatable == "0" && rec.hasSubfields == "0" && rec.fixedLength == "1" &&
         rec.typeCode.empty() && AllEmpty(rec.indicator1) && AllEmpty(rec.indicator2) &&
         rec.manualRef.empty();
}

// Tag, name and the 100 occurrences are left alone. With 020 now "1" and 006 "0",
// CheckSubfieldRules then wants ^l values adding up to 1 and no ^c.
void ApplyLeaderPositionValues(Fdt21Record& rec) {
  rec.repeatable = "0";
  rec.hasSubfields = "0";
  rec.fixedLength = "1";
  rec.typeCode.clear();
  rec.indicator1.clear();
  rec.indicator2.clear();
  rec.manualRef.clear();
}

bool SameTagAndType(std::string_view tagA, std::string_view typeA, std::string_view tagB,
                    std::string_view typeB) {
  return DecimalValue(tagA) == DecimalValue(tagB) &&
         platform::SameIgnoringCase(typeA, typeB);
}

bool SameDefinitionName(std::string_view a, std::string_view b) {
  return platform::SameIgnoringCase(a, b);
}

FdtSaveProblem CheckSubfieldRules(const Fdt21Record& rec) {
  bool anyContent = false;
  long long lengthSum = 0;
  for (const auto& occ : rec.subfields) {
    anyContent = anyContent || !occ.empty();
    lengthSum += DecimalValue(SubfieldText(occ, 'l'));
  }
  // Lengths of 3 and 2 need "5" in 020; a variable-length field with "0" needs a sum of 0. With no
  // occurrence filled in, the sum is not checked.
  if (anyContent && lengthSum != DecimalValue(rec.fixedLength)) return FdtSaveProblem::LengthSumMismatch;

  bool codedSubfields = rec.hasSubfields == "1";
  bool anyCode = false, someLacksCode = false, someZeroLength = false;
  for (const auto& occ : rec.subfields) {
    if (occ.empty()) continue;
    bool hasCode = HasSubfieldValue(occ, 'c');
    anyCode = anyCode || hasCode;
    someLacksCode = someLacksCode || !hasCode;
    // An occurrence without ^l counts as length 0, as it does in the sum.
    someZeroLength = someZeroLength || DecimalValue(SubfieldText(occ, 'l')) == 0;
  }
  // Empty occurrences were skipped above, so a definition with 006 "1" and nothing filled in ends
  // here.
  if (codedSubfields && !anyCode) return FdtSaveProblem::NoSubfieldCode;
  if (!codedSubfields && anyCode) return FdtSaveProblem::UnexpectedSubfieldCode;
  // A fixed-length definition with 006 "1" is held only to the previous rule: one code among its
  // occurrences is enough.
  if (codedSubfields && !rec.IsFixedLength() && someLacksCode) return FdtSaveProblem::MissingSubfieldCode;
  if (rec.IsFixedLength() && someZeroLength) return FdtSaveProblem::ZeroLength;
  return FdtSaveProblem::None;
}

FdtSaveProblem CheckFdt21Save(const Fdt21Record& rec, const std::vector<FdtIdentity>& others) {
  if (rec.tag.empty()) return FdtSaveProblem::EmptyTag;
  // The whole table is searched for the tag and type before any name is compared, so that problem
  // is reported first even when an earlier entry shares the name.
  for (const auto& o : others)
    if (SameTagAndType(o.tag, o.typeCode, rec.tag, rec.typeCode)) return FdtSaveProblem::DuplicateTagAndType;
  for (const auto& o : others)
    if (SameDefinitionName(o.name, rec.name)) return FdtSaveProblem::DuplicateName;
  return CheckSubfieldRules(rec);
}
