#pragma once
// The field definition table (fdt21.mst): one record per field definition. This file holds the
// record layout, the values of a new definition and the rules a definition meets when the field
// definition editor saves it. Texts are Windows text, as the editor reads and writes them.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fdt21 {
inline constexpr int kTag = 1;            // tag of the defined field
inline constexpr int kName = 2;           // row label; unique, ignoring case
inline constexpr int kTypeCode = 4;       // two characters, fixed-length fields only
inline constexpr int kRepeatable = 5;     // "1" / "0"
inline constexpr int kHasSubfields = 6;   // "1" / "0"
inline constexpr int kIndicator1 = 15;    // one value per occurrence: ^n value, ^t text
inline constexpr int kIndicator2 = 16;
inline constexpr int kFixedLength = 20;   // "0": variable-length field
inline constexpr int kManualRef = 41;     // manual page reference
inline constexpr int kExtraText = 55;     // carried by the loader, never written by the editor
inline constexpr int kSubfield = 100;     // one subfield or position group per occurrence

// An indicator value of a new definition, and of a new 015/016 occurrence: "not used".
inline constexpr std::string_view kUnusedIndicator = "^n?";
}  // namespace fdt21

struct Fdt21Record {
  std::string tag;                      // 001
  std::string name;                     // 002
  std::string typeCode;                 // 004
  std::string repeatable;               // 005
  std::string hasSubfields;             // 006
  std::vector<std::string> indicator1;  // 015 occurrences
  std::vector<std::string> indicator2;  // 016 occurrences
  std::string fixedLength;              // 020
  std::string manualRef;                // 041
  std::vector<std::string> subfields;   // 100 occurrences

  // The values the editor gives a new definition.
  static Fdt21Record NewDefinition();

  // 020 read as a number is not 0.
  bool IsFixedLength() const;

  // The fields as the editor writes them: (tag, text) in the order 001 002 004 005 006 015 016
  // 020 041 100, every empty value left out. The writer first deletes occurrence 1 of 001, 002,
  // 004, 005, 006, 020, 041 and every occurrence of 015, 016 and 100 (ReplacedTags), so any
  // other field of the record (055 among them) stays.
  std::vector<std::pair<int, std::string>> FieldsInWriteOrder() const;
};

// Tags whose first occurrence the writer deletes, and tags whose every occurrence it deletes.
const std::vector<int>& Fdt21SingleTags();
const std::vector<int>& Fdt21RepeatedTags();

// 100 occurrences. A new occurrence of order n is "^o" + n + "^r0^l0^w0".
std::string NewSubfieldOccurrence(int order);
// The order (^o) of an occurrence; 0 when absent.
int SubfieldOrder(std::string_view occurrence);
// The occurrence with the digits of its ^o replaced by order.
std::string WithSubfieldOrder(std::string_view occurrence, int order);
// Inserts a new occurrence after the one at index `after` (0-based) and raises the orders of the
// occurrences behind it by one; the new one takes the order after `after`'s.
void InsertSubfieldOccurrenceAfter(std::vector<std::string>& occurrences, size_t after);
// Removes the occurrence at index and lowers the orders of the occurrences behind it by one.
void RemoveSubfieldOccurrence(std::vector<std::string>& occurrences, size_t index);

// Leader-position definitions: tags base + 5, 6, 7, 17 and 18, base being the database's LDR=.
bool IsLeaderPositionTag(std::string_view tag, int ldrBase);
// A leader-position definition has 005 "0", 006 "0", 020 "1" and no 004, 015, 016 or 041.
bool MeetsLeaderPositionValues(const Fdt21Record& rec);
void ApplyLeaderPositionValues(Fdt21Record& rec);

// Definitions are identified by tag (as a number) and type code (ignoring case).
bool SameTagAndType(std::string_view tagA, std::string_view typeA, std::string_view tagB,
                    std::string_view typeB);
// Names are compared ignoring case.
bool SameDefinitionName(std::string_view a, std::string_view b);

// What a saved definition may break, in the order the editor checks them. Leader-position values
// are not among them: the editor offers to set them and saves either way.
enum class FdtSaveProblem {
  None,
  EmptyTag,                 // 001 is empty
  DuplicateTagAndType,      // another definition has the same tag and type code
  DuplicateName,            // another definition has the same name
  LengthSumMismatch,        // the ^l values do not add up to 020
  NoSubfieldCode,           // 006 "1" but no 100 occurrence holds ^c
  UnexpectedSubfieldCode,   // 006 not "1" but a 100 occurrence holds ^c
  MissingSubfieldCode,      // 006 "1", 020 "0", and a non-empty 100 occurrence lacks ^c
  ZeroLength,               // fixed length, and a 100 occurrence has an ^l of 0
};

// The rules on the 100 occurrences: the ^l sum, the codes against 006, the zero lengths.
FdtSaveProblem CheckSubfieldRules(const Fdt21Record& rec);

// The identity of another definition of the table, for the uniqueness rules.
struct FdtIdentity {
  std::string tag;
  std::string typeCode;
  std::string name;
};

// Every rule but the leader-position offer, in the editor's order; the first problem found.
// `others` are the other definitions of the table (not the one being saved).
FdtSaveProblem CheckFdt21Save(const Fdt21Record& rec, const std::vector<FdtIdentity>& others);
