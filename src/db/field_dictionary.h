#pragma once
// The field dictionary: the field definitions of a catalogue (fdt21.mst) in memory, in tag
// order. The record editor and the field definition editor each hold one; users walk the array
// and compare tags themselves.
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/record.h"

inline constexpr int kMaxIndicatorValues = 15;
inline constexpr int kSubfieldSlots = 36;

struct IndicatorValue {
  std::string value;
  std::string text;
};

// One subfield or position group (one 100 occurrence).
struct SubfieldDef {
  std::string code;          // ^c, variable-length fields only
  std::string name;          // ^n
  int order = 0;             // ^o
  int repeatable = 0;        // ^r
  int length = 0;            // ^l
  std::string defaultValue;  // ^d
  int kind = 0;              // ^w
  std::string table;         // ^x
  std::string key;           // ^k
  std::string format;        // ^f
  std::string options;       // ^a
  std::string extra;         // ^u
};

// One field definition (one fdt21 record), Windows text.
struct FieldDef {
  std::string tag;        // 001
  std::string name;       // 002
  std::string typeCode;   // 004, only for a fixed-length field
  int repeatable = 0;     // 005
  int hasSubfields = 0;   // 006
  std::array<IndicatorValue, kMaxIndicatorValues> indicator1{};
  int indicator1Count = 0;
  std::array<IndicatorValue, kMaxIndicatorValues> indicator2{};
  int indicator2Count = 0;
  int fixedLength = 0;    // 020; 0: variable-length field
  std::string manualRef;  // 041
  std::string extraText;  // 055, carried
  std::array<SubfieldDef, kSubfieldSlots> subfields{};  // slot k: the 100 occurrence of ^o k + 1
  bool inWorksheet = true;
  std::string label;      // 002 after loading; the record editor puts the worksheet's label here
  std::string help;       // the worksheet line's quick help, set by the record editor
  int subfieldCount = 0;  // number of 100 occurrences
  std::string modelValue; // the model record's content, set by the record editor
};

// The values of one indicator (015 or 016 occurrences given as their ^n and ^t, database text)
// expanded into at most 15 entries. "?" first means the indicator is not used (count 0); "lo-hi"
// stands for every number from lo to hi, also when written high to low; an occurrence without a
// text takes its entries but leaves them empty.
int ExpandIndicatorValues(const std::vector<std::pair<std::string, std::string>>& occurrences,
                          std::array<IndicatorValue, kMaxIndicatorValues>& out);

// A definition filled from a record of the table (database text), occurrence 1 of each field.
FieldDef MakeFieldDef(const tyxo::Record& record);

// The subfield slot of the definition with that code; nullptr when none.
const SubfieldDef* FindSubfield(const FieldDef& def, char code);

class CFieldDictionary {
 public:
  virtual ~CFieldDictionary() = default;

  // Refills the dictionary from the table at that path (Windows form), in an engine space of its
  // own; a table that cannot be opened leaves it empty. Only records that read with status 0 count.
  void LoadFdt(const std::string& fdt21);

  void Clear() { entries_.clear(); }
  // Places a definition by its tag (byte order of the texts). A tag equal to an earlier one goes
  // before it, except when it is the greatest so far, where it follows.
  void Insert(FieldDef def);

  int Count() const { return static_cast<int>(entries_.size()); }
  // The first definition of the tag (the one rows of that tag show), its index; -1 / nullptr
  // when the dictionary has none.
  int FirstIndexOf(const std::string& tag) const;
  const FieldDef* FirstOf(const std::string& tag) const;
  const std::vector<FieldDef>& Entries() const { return entries_; }
  std::vector<FieldDef>& Entries() { return entries_; }

 private:
  std::vector<FieldDef> entries_;
};
