#pragma once
// The row table of the record view's field grid and how its rows are painted.
//
// Grid row r (r >= 1) shows entry r - 1 of the table; row 0 is the header. An entry is a field
// row (one field occurrence) or a subfield row (one subfield occurrence of the expanded field).
// The grid's columns: 0 "?" (the field's manual page), 1 "±" or the glyph of the value's kind,
// 2 "%" for a repeatable field or subfield, 3 the tag, 4 the name, 5 the content.
#include <cstdint>
#include <string>
#include <vector>

class CMSFlexGrid;

struct GridRowInfo {
  unsigned char fieldRow = 1;      // 1 field row, 0 subfield row
  std::string spare;               // spare text, always empty
  unsigned char repeatable = 0;    // the field's (or subfield's) repeatable flag
  int glyphKind = 0;               // 0 for a fixed-length field, else the kind of the value
  std::string tag;                 // "245"; "   $a" on a subfield row
  std::string name;                // the label; "    " + subfield name on a subfield row
  std::string content;             // the occurrence's text, or one subfield's value
  unsigned char hasSubfields = 0;  // the field definition's has-subfields flag
  int fixedLength = 0;             // the field's fixed length; 0 variable (and subfield rows)
};

using RowTable = std::vector<GridRowInfo>;

namespace grid_rows {

// Columns.
inline constexpr int kColManual = 0;
inline constexpr int kColGlyph = 1;
inline constexpr int kColRepeat = 2;
inline constexpr int kColTag = 3;
inline constexpr int kColName = 4;
inline constexpr int kColContent = 5;
inline constexpr int kColumnCount = 6;

// Glyph texts (Windows text).
inline constexpr const char* kManualGlyph = "?";
inline constexpr const char* kExpandGlyph = "\xB1";  // "±"
inline constexpr const char* kRepeatGlyph = "%";

// Colours (0x00BBGGRR).
inline constexpr std::uint32_t kWhite = 0xFFFFFF;
inline constexpr std::uint32_t kHighlight = 0xE9FFFF;     // the highlighted row's name and content
inline constexpr std::uint32_t kDeletedGrey = 0xE6E6E6;   // rows of a deleted record, disabled panels
inline constexpr std::uint32_t kManualBack = 0xDDEDD7;    // column 0 of a field row
inline constexpr std::uint32_t kGlyphBack = 0xD7D7FD;     // column 1
inline constexpr std::uint32_t kRepeatBack = 0xEFE5E5;    // column 2
inline constexpr std::uint32_t kMfnNormal = 0xF1FCEC;     // the MFN box, nothing waiting for a save
inline constexpr std::uint32_t kMfnModified = 0xE9ECFF;   // the MFN box of a modified record

// Value kinds.
inline constexpr int kKindTyped = 0;
inline constexpr int kKindComputed = 1;
inline constexpr int kKindLookup = 2;
inline constexpr int kKindCodeList = 3;

// How column 1 shows a value kind when the row has no "±".
struct KindGlyph {
  std::string text;
  std::string font;
  bool bold = true;
  float size = 10;
};
KindGlyph GlyphOfKind(int kind);

// The state of the view that painting reads.
struct PaintState {
  bool deleted = false;
  bool expansionActive = false;
  int expandedRow = 0;     // grid row of the expanded field row
  int highlightedRow = 0;  // its column 4 bold is left as it is
};

// Widths (twips), header texts, centred bold header cells of columns 3 to 5. The header texts
// are those of the grid's row 0 for tag, name and content.
void SetupColumns(CMSFlexGrid& grid, const std::string& tagHeader, const std::string& nameHeader,
                  const std::string& contentHeader);

// Paints entries first..last into grid rows first + 1..last + 1 (last 0: to the last entry) and
// sets the grid's row count to the table's count + 1. An empty table leaves a grid of one row
// and returns false (the caller's current row becomes 0); true otherwise. The grid's current
// cell is kept.
bool PaintRows(CMSFlexGrid& grid, const RowTable& table, int first, int last, const PaintState& state);

// Gives columns 4 and 5 of a grid row the highlight (true) or the plain white (false); the
// highlight makes column 4 bold. The current cell is kept.
void SetRowHighlight(CMSFlexGrid& grid, int row, bool highlighted);
// Sets or clears the bold of one cell, keeping the current cell.
void SetCellBold(CMSFlexGrid& grid, int row, int col, bool bold);
bool CellBold(const CMSFlexGrid& grid, int row, int col);
void SetCellBack(CMSFlexGrid& grid, int row, int col, std::uint32_t color);

// Row kinds as the grid shows them.
bool IsFieldRow(const CMSFlexGrid& grid, int row);     // column 0 holds "?"
bool IsSubfieldRow(const CMSFlexGrid& grid, int row);  // a data row whose column 0 is empty
// The nearest row at or above row whose column 0 is "?"; 0 when none.
int OwningFieldRow(const CMSFlexGrid& grid, int row);

// The text a field occurrence shows in its row, given what the field's indicators define. A
// first indicator with defined values puts "#" (or "##") before a "^" standing at position 1
// (or 0); a blank first or second indicator becomes "#" when that indicator has defined values
// and none of them is "?".
struct IndicatorUse {
  bool hasValues = false;    // the indicator has at least one defined value
  bool hasQuestion = false;  // one of its values is "?"
};
std::string AdjustOccurrenceText(std::string text, const IndicatorUse& first, const IndicatorUse& second);

}  // namespace grid_rows
