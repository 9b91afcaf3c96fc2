#pragma once
// The rows of the field definition editor's detail grid, without widgets: one FdtDetailRow per
// field occurrence of the definition shown, in the order of the structure list (001 002 004 005
// 006 015 016 020 041 100). Fields of one value (001 ... 041) have one row, empty when absent;
// 015, 016 and 100 have one row per occurrence and at least one.
#include <string>
#include <vector>

#include "db/fdt21_record.h"

class CTyxoDatabase;

// One field of the structure list, or one definition of the definition list.
struct FdtFieldSummary {
  std::string tag;
  std::string name;
  std::string typeCode;
  std::string subfieldCodes;
  bool repeatable = false;
  bool expandable = false;
};

// The fixed list of a definition's ten fields with their labels (message entries 40 to 49);
// "%" fields have a row per occurrence, "±" fields are edited in a value editor.
struct FdtStructureField {
  int tag;
  int labelEntry;
  bool perOccurrence;
  bool valueEditor;
  const char* subfieldLetters;
};
const std::vector<FdtStructureField>& FdtStructure();
// The structure list as summaries: tag as three digits, name the label's text.
std::vector<FdtFieldSummary> FdtStructureSummaries();

struct FdtDetailRow {
  std::string tag;          // "001" ... "100"
  std::string repeatGlyph;  // "%" for 015, 016 and 100
  std::string label;
  std::string value;        // the occurrence as stored, subfields included
  bool expandable = false;  // 015, 016 and 100
};

// Reads occurrence occ of a field of the database's current record whole, converted.
std::string ReadWholeField(CTyxoDatabase& db, int tag, int occ);

class FdtDetailRows {
 public:
  // The rows of the definition the engine holds.
  void Load(CTyxoDatabase& db);
  // The rows of a new definition.
  void LoadNewDefinition();
  void Clear();
  // Raised by every Load, LoadNewDefinition and Clear: a new definition to show.
  int Version() const { return version_; }

  int Count() const { return static_cast<int>(rows_.size()); }
  // Grid row r (from 1) is entry r - 1.
  FdtDetailRow& Row(int r) { return rows_[static_cast<size_t>(r - 1)]; }
  const FdtDetailRow& Row(int r) const { return rows_[static_cast<size_t>(r - 1)]; }
  const std::vector<FdtDetailRow>& All() const { return rows_; }
  // The value of the first row of a tag; "" when none.
  std::string FirstValue(int tag) const;
  // The grid row of the first row of a tag; 0 when none.
  int FirstRow(int tag) const;

  // "%" on row r: a new occurrence; false when nothing was added. For 015 and 016 a "^n?" row
  // after the tag's last row unless one of the tag's rows from r down already is "^n?"; for 100
  // a new subfield definition after row r, the later ones renumbered.
  bool AddOccurrence(int r);
  // F2 on row r: a tag with several rows loses row r (100 rows renumbered); a single row is
  // cleared. True when the row was removed.
  bool RemoveOrClear(int r);

  // The definition the rows hold.
  Fdt21Record ToRecord() const;
  // The values of a leader-position definition set in the rows.
  void ApplyLeaderPositionValues();

 private:
  std::vector<FdtDetailRow> rows_;
  int version_ = 0;
};
