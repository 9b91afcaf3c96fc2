/*
 * Tests a committed value against the detail rows and the names in the context, and maps a save
 * problem to its message entry. CheckCommittedValue is a chain of tests on the row's tag where the
 * first failure returns, so their order decides which message a value with two faults gets.
 * Nothing here changes a row or shows a message; callers get only the entry number.
 */
#include "defs/fdt_commit_checks.h"

#include "db/message_entries.h"
#include "db/subfields.h"
#include "defs/fdt_detail_rows.h"

namespace {

bool AllDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// A number from 1 to 32767, written in digits only.
bool TagNumber(const std::string& s) { return AllDigits(s) && s.size() <= 5 && DecimalValue(s) >= 1 && DecimalValue(s) <= 32767; }

// Some 100 row holds "^c", at least one character, and then another "^".
bool RowsCarryCode(const FdtDetailRows& rows) {
  for (const FdtDetailRow& row : rows.All()) {
    if (DecimalValue(row.tag) != fdt21::kSubfield) continue;
    // The second delimiter is sought from past "^c" and one character: in "^ca^nTitle" the search
    // starts at index 3 and finds "^" there, while "^ca" alone has none, so that row does not
    // count.
    const size_t c = row.value.find("^c");
    if (c != std::string::npos && row.value.find('^', c + 3) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

int CheckCommittedValue(const FdtDetailRows& rows, int r, const std::string& value, const FdtCommitContext& context) {
  const int tag = DecimalValue(rows.Row(r).tag);
  if (tag == fdt21::kTag) {
    if (value.empty()) return msg::kFdtTagValue;
    if (DecimalValue(value) >= 1000 && !IsLeaderPositionTag(value, context.ldrBase)) return msg::kFdtTagTooHigh;
  }
  // The name the highlighted row already has is not compared with the others, so committing it
  // unchanged raises no duplicate message.
  if (tag == fdt21::kName && value != context.highlightedName) {
    for (const std::string& other : context.otherNames)
      if (SameDefinitionName(other, value)) return msg::kFdtNameUsed;
  }
  if (tag == fdt21::kName && value.empty()) return msg::kFdtNameEmpty;
  if (tag == fdt21::kHasSubfields && value == "0" && RowsCarryCode(rows)) return msg::kFdtCodesCarried;
  if (tag == fdt21::kHasSubfields && value != "0" && value != "1") return msg::kFdtHasSubfieldsValue;
  if (tag == fdt21::kRepeatable && value != "0" && value != "1") return msg::kFdtBinaryValue;
  if (tag == fdt21::kTag && !TagNumber(value)) return msg::kFdtTagValue;
  if (tag == fdt21::kTypeCode && value.size() != 2) return msg::kFdtTypeCodeLength;
  // "0" passes as it stands; anything else must be digits worth at least 1, so "24" passes while
  // "", "00" and "-3" fail.
  if (tag == fdt21::kFixedLength && value != "0" && !(AllDigits(value) && DecimalValue(value) >= 1))
    return msg::kFdtNumberValue;
  return 0;
}

bool LabelledEntry(int entry) { return entry == msg::kFdtBinaryValue || entry == msg::kFdtNumberValue; }

int SaveProblemEntry(FdtSaveProblem problem) {
  switch (problem) {
    case FdtSaveProblem::None: return 0;
    case FdtSaveProblem::EmptyTag: return msg::kFdtTagValue;
    case FdtSaveProblem::DuplicateTagAndType: return msg::kFdtDuplicateTag;
    case FdtSaveProblem::DuplicateName: return msg::kFdtNameUsed;
    case FdtSaveProblem::LengthSumMismatch: return msg::kFdtLengthSum;
    case FdtSaveProblem::NoSubfieldCode: return msg::kFdtNoCode;
    case FdtSaveProblem::UnexpectedSubfieldCode: return msg::kFdtUnexpectedCode;
    case FdtSaveProblem::MissingSubfieldCode: return msg::kFdtMissingCode;
    case FdtSaveProblem::ZeroLength: return msg::kFdtZeroLength;
  }
  return 0;
}
