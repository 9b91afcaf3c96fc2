#pragma once
// The worksheet database (fmt21.mst): one record per worksheet. This file holds the record
// layout, the packing of a worksheet line into the subfields of field 201, the "@" escape of "^",
// the tabs as stored, and the selection condition's format.
#include <string>
#include <string_view>
#include <vector>

#include "db/worksheet.h"

namespace fmt21 {
inline constexpr int kName = 200;            // worksheet name; unique ignoring case
inline constexpr int kLine = 201;            // one line per field shown (rep.)
inline constexpr int kValidation = 150;      // validation format, or "@" + stored format
inline constexpr int kStartProc = 151;       // start procedure
inline constexpr int kEndProc = 152;         // end procedure
inline constexpr int kCondition = 153;       // selection condition
inline constexpr int kTabCount = 160;        // number of 161 occurrences
inline constexpr int kTab = 161;             // ^t caption, ^r range list (rep.)
inline constexpr int kEditorTabs = 10;       // tabs the worksheet editor keeps
inline constexpr int kMaxTabRangeTag = 999;  // greatest tag of a tab range list
}  // namespace fmt21

// A worksheet line as the worksheet editor holds it (Windows text, "^" as typed).
struct WorksheetLineValues {
  std::string key;             // tag, and type code for a fixed-length layout
  std::string label;
  std::string mandatory;       // "1", "0" or empty
  std::string defaultContent;
  std::string help;
  std::string validation;
};

// "^" inside default content and quick help is stored as "@" (a "^" would start a subfield).
std::string EscapeCarets(std::string_view text);    // "^" -> "@"
std::string UnescapeCarets(std::string_view text);  // "@" -> "^"

// "^1" + the key with every blank removed, then "^2".."^6" for each non-empty value, default
// content and quick help escaped.
std::string ComposeWorksheetLine(const WorksheetLineValues& line);

// A stored 201 occurrence decoded. The line is in the database code page; the entry is Windows
// text. Absent subfields read as "", ^3 as its number (0 when absent), ^4 unescaped.
WorksheetEntry DecodeWorksheetLine(std::string_view storedLine);

// A line key: the tag is the number of its leading digits, the type code characters 4 and 5.
int LineKeyTag(std::string_view key);
std::string LineKeyTypeCode(std::string_view key);

// The tabs as stored: one "^t" + caption + "^r" + ranges per tab with a non-empty caption, in
// order; field 160 holds their number.
std::vector<std::string> ComposeTabs(const std::vector<WorksheetTab>& tabs);

// A range list is refused when its first number, or the number right after its first "-", is
// greater than 999.
bool TabRangeListAcceptable(std::string_view ranges);

// The format that tells whether a worksheet with condition c is for the current record: it
// outputs exactly "OK" when it is.
std::string SelectionConditionFormat(std::string_view condition);
bool SelectionConditionHolds(std::string_view formatOutput);
