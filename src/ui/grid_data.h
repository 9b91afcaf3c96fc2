#pragma once
// Internal to src/ui: the plain data behind CMSFlexGrid: a matrix of cells (text and optional
// format), row heights and column widths in twips, column alignments, and the row operations (sort,
// remove, clear). Text is Windows text. Indexes out of range are ignored by setters and read as
// defaults.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ui {

struct GridCell {
  std::string text;
  // Unset members take the grid's defaults.
  std::optional<std::uint32_t> backColor;
  std::optional<std::uint32_t> foreColor;
  std::optional<std::string> fontName;
  std::optional<float> fontSize;
  std::optional<bool> fontBold;
  std::optional<short> alignment;
};

// Sort orders, with the grid control's numbers.
enum GridSort : int {
  kSortNone = 0,
  kSortGenericAscending = 1,   // numbers as numbers when both cells hold one, else text ignoring case
  kSortGenericDescending = 2,
  kSortNumericAscending = 3,   // text that is no number counts as 0
  kSortNumericDescending = 4,
  kSortStringNoCaseAscending = 5,
  kSortStringNoCaseDescending = 6,
  kSortStringAscending = 7,
  kSortStringDescending = 8,
};

class GridData {
 public:
  static constexpr int kDefaultRowHeight = 240;  // twips
  static constexpr int kDefaultColWidth = 960;   // twips
  static constexpr short kDefaultAlignment = 9;  // general

  GridData(int rows, int cols);

  int Rows() const { return static_cast<int>(rows_.size()); }
  int Cols() const { return cols_; }
  // Keeps the cells that remain; new cells are empty.
  void SetRows(int rows);
  void SetCols(int cols);
  bool Contains(int row, int col) const;

  // Precondition: Contains(row, col).
  GridCell& Cell(int row, int col);
  const GridCell& Cell(int row, int col) const;
  const std::string& Text(int row, int col) const;  // "" out of range

  int RowHeight(int row) const;
  void SetRowHeight(int row, int twips);
  int ColWidth(int col) const;
  void SetColWidth(int col, int twips);
  short ColAlignment(int col) const;
  void SetColAlignment(int col, short alignment);

  // Empties every cell's text and format; counts, heights and widths stay.
  void ClearCells();
  // Removes one row; the rows below move up with their formats. False when out of range.
  bool RemoveRow(int row);
  // Sorts rows first..last (inclusive) on the key columns keyFirst..keyLast, left to right.
  // The sort is stable; rows move with their formats and heights.
  void SortRows(int first, int last, int keyFirst, int keyLast, int order);

 private:
  struct RowData {
    std::vector<GridCell> cells;
    int height = kDefaultRowHeight;
  };
  std::vector<RowData> rows_;
  int cols_ = 0;
  std::vector<int> colWidths_;
  std::vector<short> colAlignments_;
};

// Whether a cell's text reads as a number for the generic sort and the general alignment
// (blanks around it allowed, locale-free); the value goes to *value when given.
bool ParseGridNumber(const std::string& text, double* value = nullptr);

}  // namespace ui
