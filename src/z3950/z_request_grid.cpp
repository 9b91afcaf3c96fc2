#include "z3950/z_request_grid.h"

#include "db/record_store.h"
#include "platform/decimal.h"
#include "ui/msflexgrid.h"

namespace {

constexpr int kRequestWidths[] = {500, 1600, 3000, 700, 700, 5000};

}  // namespace

void ColourGridRow(CMSFlexGrid& grid, int row, unsigned colour) {
  const int keepRow = grid.Row(), keepCol = grid.Col();
  grid.SetRow(row);
  for (int col = 0; col < grid.Cols(); ++col) {
    grid.SetCol(col);
    grid.SetCellBackColor(colour);
  }
  grid.SetRow(keepRow);
  grid.SetCol(keepCol);
}

void FillZRequestGrid(CMSFlexGrid& grid, const std::vector<ZRequestRow>& rows) {
  const int cols = CRecordStore::GetSearchColumnCount();
  grid.SetRows(1);
  grid.SetCols(cols);
  grid.SetFixedRows(1);
  grid.SetFixedCols(0);
  for (int col = 0; col < cols; ++col) {
    grid.SetTextMatrix(0, col, CRecordStore::GetSearchColumnTitle(col));
    grid.SetColWidth(col, kRequestWidths[col]);
    grid.SetColAlignment(col, CMSFlexGrid::kAlignLeftCenter);
  }
  grid.SetRows(static_cast<int>(rows.size()) + 1);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    for (int col = 0; col < cols; ++col) grid.SetTextMatrix(row, col, rows[i].cells[static_cast<std::size_t>(col)]);
    ColourGridRow(grid, row, rows[i].colour);
  }
  if (grid.Rows() > 1) {
    grid.SetRow(1);
    grid.SetCol(0);
  }
}

int CurrentRowNumber(const CMSFlexGrid& grid) {
  if (grid.Row() < grid.FixedRows() || grid.Row() >= grid.Rows()) return 0;
  return platform::ReadInt(grid.TextMatrix(grid.Row(), 0));
}
