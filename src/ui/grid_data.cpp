/*
 * Keeps a rectangular matrix in which a row owns its cells and height, while column widths and
 * alignments sit in vectors parallel to the columns. SetRows and SetCols keep every row at cols_
 * cells, which the unchecked indexing in Cell and SortRows relies on. SortRows moves whole rows;
 * for each key column it asks CompareCells, which picks a byte comparison or ParseGridNumber by
 * the sort order, and Descending tells whether the result is turned round.
 */
#include "grid_data.h"

#include <algorithm>
#include <charconv>

#include "platform/codepage.h"

namespace ui {

namespace {

// Text returns a reference, so its out-of-range answer must be a string that outlives the call.
const std::string kEmpty;

// Compares unsigned bytes, so that codes above 0x7F come after ASCII even where char is signed.
// When one text begins the other, the shorter comes first: "AB" before "ABC".
int CompareBytes(const std::string& a, const std::string& b, bool ignoreCase) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (ignoreCase) {
      x = platform::UpperWin1252(x);
      y = platform::UpperWin1252(y);
    }
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

int CompareNumbers(double a, double b) { return a < b ? -1 : (a > b ? 1 : 0); }

// Ascending comparison of two key cells under a sort order.
int CompareCells(const std::string& a, const std::string& b, int order) {
  switch (order) {
    case kSortGenericAscending:
    case kSortGenericDescending: {
      double x = 0, y = 0;
      if (ParseGridNumber(a, &x) && ParseGridNumber(b, &y)) return CompareNumbers(x, y);
      return CompareBytes(a, b, true);
    }
    case kSortNumericAscending:
    case kSortNumericDescending: {
      double x = 0, y = 0;
      // The results can be ignored because ParseGridNumber writes only on success: "abc" leaves x
      // at 0 and so sorts between "-1" and "1".
      ParseGridNumber(a, &x);
      ParseGridNumber(b, &y);
      return CompareNumbers(x, y);
    }
    case kSortStringNoCaseAscending:
    case kSortStringNoCaseDescending:
      return CompareBytes(a, b, true);
    default:
      return CompareBytes(a, b, false);
  }
}

bool Descending(int order) {
  return order == kSortGenericDescending || order == kSortNumericDescending ||
         order == kSortStringNoCaseDescending || order == kSortStringDescending;
}

}  // namespace

// The number must fill the whole text between the outer blanks: " 12.5 " gives 12.5, while "12 kg"
// and "1,5" leave characters unread and are refused. *value is untouched on failure.
bool ParseGridNumber(const std::string& text, double* value) {
  size_t b = text.find_first_not_of(' ');
  if (b == std::string::npos) return false;
  size_t e = text.find_last_not_of(' ') + 1;
  const char* first = text.data() + b;
  const char* last = text.data() + e;
  // from_chars takes a leading minus but no plus, so the plus is stepped over here; a lone "+"
  // then leaves nothing and is refused.
  if (*first == '+') ++first;
  if (first == last) return false;
  double v = 0;
  // The fixed format knows no exponent: "1e5" stops at the e and fails the test on ptr.
  auto [ptr, ec] = std::from_chars(first, last, v, std::chars_format::fixed);
  if (ec != std::errc() || ptr != last) return false;
  if (value) *value = v;
  return true;
}

GridData::GridData(int rows, int cols) {
  // Columns come first so that SetRows already creates its rows at full width.
  SetCols(cols);
  SetRows(rows);
}

void GridData::SetRows(int rows) {
  rows = std::max(rows, 0);
  RowData blank;
  blank.cells.resize(static_cast<size_t>(cols_));
  rows_.resize(static_cast<size_t>(rows), blank);
}

// Dropped columns lose their contents and settings: going from 5 columns to 3 and back brings
// columns 3 and 4 back empty, with default width and alignment.
void GridData::SetCols(int cols) {
  cols_ = std::max(cols, 0);
  for (RowData& r : rows_) r.cells.resize(static_cast<size_t>(cols_));
  colWidths_.resize(static_cast<size_t>(cols_), kDefaultColWidth);
  colAlignments_.resize(static_cast<size_t>(cols_), kDefaultAlignment);
}

bool GridData::Contains(int row, int col) const {
  return row >= 0 && row < Rows() && col >= 0 && col < cols_;
}

GridCell& GridData::Cell(int row, int col) {
  return rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(col)];
}

const GridCell& GridData::Cell(int row, int col) const {
  return rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(col)];
}

const std::string& GridData::Text(int row, int col) const {
  return Contains(row, col) ? Cell(row, col).text : kEmpty;
}

int GridData::RowHeight(int row) const {
  return row >= 0 && row < Rows() ? rows_[static_cast<size_t>(row)].height : 0;
}

void GridData::SetRowHeight(int row, int twips) {
  if (row >= 0 && row < Rows()) rows_[static_cast<size_t>(row)].height = std::max(twips, 0);
}

int GridData::ColWidth(int col) const {
  return col >= 0 && col < cols_ ? colWidths_[static_cast<size_t>(col)] : 0;
}

void GridData::SetColWidth(int col, int twips) {
  if (col >= 0 && col < cols_) colWidths_[static_cast<size_t>(col)] = std::max(twips, 0);
}

short GridData::ColAlignment(int col) const {
  return col >= 0 && col < cols_ ? colAlignments_[static_cast<size_t>(col)] : kDefaultAlignment;
}

void GridData::SetColAlignment(int col, short alignment) {
  if (col >= 0 && col < cols_) colAlignments_[static_cast<size_t>(col)] = alignment;
}

void GridData::ClearCells() {
  for (RowData& r : rows_)
    for (GridCell& c : r.cells) c = GridCell();
}

bool GridData::RemoveRow(int row) {
  if (row < 0 || row >= Rows()) return false;
  rows_.erase(rows_.begin() + row);
  return true;
}

void GridData::SortRows(int first, int last, int keyFirst, int keyLast, int order) {
  if (order < kSortGenericAscending || order > kSortStringDescending) return;
  first = std::max(first, 0);
  last = std::min(last, Rows() - 1);
  keyFirst = std::max(keyFirst, 0);
  keyLast = std::min(keyLast, cols_ - 1);
  // Reversed bounds are not swapped but end the sort here, so callers must pass the smaller index
  // first.
  if (first >= last || keyFirst > keyLast) return;
  bool descending = Descending(order);
  std::stable_sort(rows_.begin() + first, rows_.begin() + last + 1,
                   [&](const RowData& a, const RowData& b) {
                     for (int k = keyFirst; k <= keyLast; ++k) {
                       int c = CompareCells(a.cells[static_cast<size_t>(k)].text,
                                            b.cells[static_cast<size_t>(k)].text, order);
                       // Descending turns the test round instead of reversing the sorted rows, and
                       // equal keys answer false both ways, so rows with equal keys keep their
                       // order in either direction.
                       if (c != 0) return descending ? c > 0 : c < 0;
                     }
                     return false;
                   });
}

}  // namespace ui
