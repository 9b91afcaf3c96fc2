#pragma once
// Automatic punctuation: the rules of the punctuation database (DOTS=) and their application to
// a subfield value when it is committed, moved or removed.
//
// The punctuation database holds one record per tag and subfield code; every "#" of its fields
// reads as a blank:
// - field 1, the key: the tag's three characters and the subfield code ("245a");
// - field 2, repeatable, one rule: its third character is the code of the subfield that follows
//   ("_" none, "*" any), its text from the sixth character on the punctuation that ends this
//   subfield then ("^nb^p#:" gives " :" before a $b);
// - field 3, repeatable, an end sign: a value already ending with one is left as typed.
// A record whose key's tag is not a number from 0 to 999 is skipped; one without a key is kept
// under tag 0 and never matches.
#include <array>
#include <optional>
#include <string>
#include <vector>

class CMarcFieldGrid;
struct RecordViewHooks;

struct PunctuationRule {
  std::string nextCode;     // one character: a subfield code, "_" or "*"
  std::string punctuation;  // blanks as blanks
};

struct PunctuationEntry {
  std::string key;
  // Longest punctuation first; among equal lengths the rule read later comes first.
  std::vector<PunctuationRule> rules;
  std::vector<std::string> endSigns;  // in reading order

  void AddRule(PunctuationRule rule);
};

// The entries by tag number, each tag's in record order.
class PunctuationTable {
 public:
  static constexpr int kTagCount = 1000;

  void Clear();
  void Add(int tagNumber, PunctuationEntry entry);
  // The first entry of the tag's number whose key is tag + code; nullptr when none (or the tag
  // is no number from 0 to 999).
  const PunctuationEntry* Find(const std::string& tag, char code) const;
  // The entries of a tag number in record order (none for a number outside 0 to 999).
  const std::vector<PunctuationEntry>& EntriesOf(int tagNumber) const;
  bool Empty() const;

 private:
  std::array<std::vector<PunctuationEntry>, kTagCount> byTag_;
};

// Reads the punctuation database at path (Windows path, ".mst" optional) in an engine space of
// its own: every record but the deleted and unreadable ones, fields converted to Windows text.
// An empty path, or a database that does not open, gives an empty table.
PunctuationTable LoadPunctuationTable(const std::string& path);

// The value of subfield `code` punctuated for the subfield that follows it in fieldText (its
// occurrence-th occurrence counts there): the old rule punctuation stripped from its end and
// the punctuation of every rule for the following code appended. nullopt when nothing is to
// change: an empty value, no entry, a value ending with an end sign, or no rule that appends.
std::optional<std::string> PunctuateValue(const PunctuationTable& table, const std::string& tag, char code,
                                          const std::string& value, const std::string& fieldText, int occurrence);

// The code of the subfield following occurrence `occurrence` of subfield `code` in a field text:
// the character after the next "^", "_" when none follows (or the field has no such occurrence).
char FollowingCode(const std::string& fieldText, char code, int occurrence);

// Punctuates the value in column 5 of grid row `row` (a subfield row of the field `tag` whose
// whole text is fieldText) with the grid's own table: the cell and *result, when given, take the
// punctuated value.
void ApplyPunctuation(CMarcFieldGrid& grid, const std::string& tag, const std::string& fieldText, int row,
                      int occurrence, std::string* result);

// Installs the view's loadPunctuation and applyPunctuation hooks.
void InstallPunctuation(RecordViewHooks& hooks);
