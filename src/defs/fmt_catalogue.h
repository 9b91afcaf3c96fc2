#pragma once
// The worksheet editor's catalogue: one entry per field definition of fdt21.mst (in MFN order),
// followed by entries for worksheet lines whose key has no definition. Each entry knows whether
// the worksheet being edited has a line for it and whether it is listed at all (only one type
// code of a fixed-length field is offered once another one is in the worksheet). Windows text.
#include <string>
#include <vector>

#include "db/fmt21_record.h"

class CFieldDictionary;

struct WorksheetLine {
  std::string key;             // a blank, the tag (field 001), and for a fixed-length field its type code
  std::string label;           // ^2
  std::string mandatory;       // "1", "0" or empty
  std::string defaultContent;  // ^4 as stored ("@" for "^")
  std::string help;            // ^5 as stored
  std::string validation;      // ^6
  std::string definitionName;  // field 002; empty for a line without a definition
  bool inSheet = false;
  bool shown = true;
  bool variant = false;

  // What the lists show: key, two blanks and the definition name.
  std::string ListText() const { return key + "  " + definitionName; }
  // The key without its blanks: the ^1 of the line.
  std::string LineKey() const;
  WorksheetLineValues Values() const;
  // The tag part of the key (its first four characters), which the type codes of one
  // fixed-length field share.
  std::string TagPart() const { return key.substr(0, 4); }
};

// The ^1 of a stored line.
std::string StoredLineKey(const std::string& line);

class CFmtCatalogue {
 public:
  // Empties the catalogue and fills it from the definitions of the table that read without
  // error; leader-position definitions (tag 1000 and above) are left out. An entry is a variant
  // when the first definition of the dictionary with its tag has a fixed length.
  void Build(const std::string& fdtPath, const CFieldDictionary& dictionary);
  // Each entry takes the values of the first of the stored lines (201 occurrences, Windows text)
  // keyed by it.
  void TakeStoredValues(const std::vector<std::string>& lines);
  // Every entry not in the worksheet and shown; then each line with a key below 1000 puts its
  // entry in the worksheet, appending an entry for a key without one.
  void MarkWorksheetLines(const std::vector<std::string>& lines);

  std::vector<WorksheetLine>& Entries() { return entries_; }
  const std::vector<WorksheetLine>& Entries() const { return entries_; }
  // The entry with this list text, or nullptr.
  WorksheetLine* FindByListText(const std::string& text);
  // The list texts of the shown entries in (inSheet) or out of the worksheet, sorted as the
  // list boxes sort them.
  std::vector<std::string> ListTexts(bool inSheet) const;

 private:
  std::vector<WorksheetLine> entries_;
};

// The order of sorted lists: Windows-1252 text compared without regard to case.
bool SortsBefore(const std::string& a, const std::string& b);
// Sorts stably by SortsBefore.
void SortTexts(std::vector<std::string>& texts);
