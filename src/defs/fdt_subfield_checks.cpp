/*
 * Decides which values of a 100 occurrence can be changed and whether they are accepted.
 * DefinitionKind turns the definition's two flags into a kind, IsValueEditable and ApplyKindValues
 * follow from it, and CheckSubfieldValues tests in a fixed order up to the first problem. It also
 * rewrites values on the way, and such a change stays even when a later check fails, so the caller
 * has to show the values again either way.
 */
#include "defs/fdt_subfield_checks.h"

#include <algorithm>
#include <climits>
#include <initializer_list>

#include "db/fdt21_record.h"
#include "db/message_entries.h"
#include "db/message_table.h"

namespace {

using V = FdtSubfieldDef;

// The focus comes before the label here, while the struct stores the label first.
FdtSubfieldProblem Problem(int entry, int focus, int labelledBy = -1) { return {entry, labelledBy, focus}; }

// The first of the values that is empty (wantEmpty false) or not empty (wantEmpty true); -1 none.
int FirstOf(const FdtSubfieldDef& v, std::initializer_list<int> indexes, bool notEmpty) {
  for (int i : indexes)
    if (v[i].empty() != notEmpty) return i;
  return -1;
}

bool IsCodeCharacter(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); }

// The kind rules: which of x, k, f and a each kind takes.
FdtSubfieldProblem CheckKind(FdtSubfieldDef& v) {
  const std::string& w = v[V::kW];
  if (w == "0") {
    if (int i = FirstOf(v, {V::kX, V::kK, V::kF, V::kA}, true); i >= 0) return Problem(msg::kFdtTypedTakesNothing, i);
  } else if (w == "1") {
    if (int i = FirstOf(v, {V::kX, V::kK, V::kA}, true); i >= 0) return Problem(msg::kFdtComputedTakesFormat, i);
  } else if (w == "2") {
    if (int i = FirstOf(v, {V::kX, V::kF}, false); i >= 0) return Problem(msg::kFdtLookupNeeds, i);
    // Overwrites whatever options were entered, so the later test for "repeat:" cannot fail for
    // this kind.
    v[V::kA] = "replace:";
  } else if (w == "3") {
    if (int i = FirstOf(v, {V::kX, V::kK, V::kF}, false); i >= 0) return Problem(msg::kFdtCodeListNeeds, i);
  }
  return {};
}

}  // namespace

FdtDefinitionKind DefinitionKind(std::string_view fixedLength, std::string_view hasSubfields) {
  // Only an exact "0" means no, so an empty value counts as fixed length.
  if (fixedLength != "0") return FdtDefinitionKind::FixedLength;
  return hasSubfields != "0" ? FdtDefinitionKind::WithSubfields : FdtDefinitionKind::WithoutSubfields;
}

bool IsValueEditable(FdtDefinitionKind kind, int index) {
  if (index == V::kO) return false;
  switch (kind) {
    case FdtDefinitionKind::FixedLength: return index != V::kC && index != V::kR;
    case FdtDefinitionKind::WithSubfields: return index != V::kD;
    case FdtDefinitionKind::WithoutSubfields:
      return index != V::kC && index != V::kN && index != V::kR && index != V::kL && index != V::kD;
  }
  return false;
}

// Both kinds handled here lock r, and CheckSubfieldValues accepts only "0" or "1" there, so an
// empty r could not be corrected in the editor.
void ApplyKindValues(FdtSubfieldDef& values, FdtDefinitionKind kind) {
  if (kind == FdtDefinitionKind::FixedLength) values[V::kR] = "0";
  if (kind == FdtDefinitionKind::WithoutSubfields) values[V::kR] = values[V::kL] = "0";
}

int SubfieldLabelEntry(int index) {
  return index == V::kA ? msg::kFdtOptionsLabel : msg::kFdtSubfieldLabelFirst + index;
}

std::optional<int> LeadingNumber(std::string_view text) {
  if (text.empty() || text[0] < '0' || text[0] > '9') return std::nullopt;
  // Capped at INT_MAX after each digit, so a long run of digits cannot overflow: "12a" gives 12
  // and "99999999999" gives INT_MAX.
  long long value = 0;
  for (size_t i = 0; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = std::min<long long>(value * 10 + (text[i] - '0'), INT_MAX);
  return static_cast<int>(value);
}

FdtSubfieldProblem CheckSubfieldValues(FdtSubfieldDef& v, const FdtSubfieldContext& context) {
  const bool codeEditable = IsValueEditable(context.kind, V::kC);
  // Only the kind with subfields has an editable code, so the code and name checks are skipped for
  // the other two.
  if (codeEditable) {
    const std::string& c = v[V::kC];
    if (c.empty()) return Problem(msg::kFdtValueEmpty, V::kC, V::kC);
    if (!IsCodeCharacter(c[0])) return Problem(msg::kFdtCodeCharacter, V::kC);
    if (std::find(context.otherCodes.begin(), context.otherCodes.end(), c) != context.otherCodes.end())
      return Problem(msg::kFdtCodeUsed, V::kC);
    const std::string& n = v[V::kN];
    if (n.empty()) return Problem(msg::kFdtValueEmpty, V::kN, V::kN);
    for (const std::string& other : context.otherNames)
      if (SameDefinitionName(other, n)) return Problem(msg::kFdtNameUsed, V::kN);
  }
  if (v[V::kR] != "0" && v[V::kR] != "1") return Problem(msg::kFdtBinaryValue, V::kR, V::kR);
  // The length is the value of its leading digits, so "05" is a length of 5.
  const std::optional<int> length = LeadingNumber(v[V::kL]);
  // A length without a leading digit is nullopt, which does not equal 0 and so falls through to
  // the number check.
  if (context.kind == FdtDefinitionKind::FixedLength && length == 0) return Problem(msg::kFdtPositionLength, V::kL);
  if (!length) return Problem(msg::kFdtNumberValue, V::kL, V::kL);
  const std::string& w = v[V::kW];
  if (w != "0" && w != "1" && w != "2" && w != "3") return Problem(msg::kFdtKindValue, V::kW, V::kW);
  if (*length != 0 && v[V::kD].size() > static_cast<size_t>(*length)) v[V::kD].resize(static_cast<size_t>(*length));
  if (FdtSubfieldProblem kind = CheckKind(v); kind.entry != 0) return kind;
  if (v[V::kR] != "1" && v[V::kA].find("repeat:") != std::string::npos) return Problem(msg::kFdtRepeatNeedsRepeatable, V::kA);
  // After the cut above, only a length of 0 can fail here: l "5" turns d "abcdefg" into "abcde"
  // and passes, l "0" with d "ab" stops.
  if (v[V::kD].size() > static_cast<size_t>(*length)) return Problem(msg::kFdtDefaultTooLong, V::kD);
  return {};
}

std::string SubfieldProblemText(const FdtSubfieldProblem& problem) {
  if (problem.labelledBy < 0) return Msg(problem.entry);
  return Msg(SubfieldLabelEntry(problem.labelledBy)) + " " + Msg(problem.entry);
}
