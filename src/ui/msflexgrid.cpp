/*
 * Holds the grid's state and turns program calls, mouse, keys and scroll bars into changes of it.
 * Cell contents live in data_; the widget adds the current cell, the selection end, the fixed
 * counts and the first visible row and column, which ClampState brings back into range after a
 * count changes. Property setters finish in Changed, which brings the scroll bars in line and asks
 * for a repaint. Positions are summed in twips from topRow_ and leftCol_, CellRect turns them into
 * pixels, and CellAt searches those rectangles to find the cell under the mouse.
 */
#include "msflexgrid.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>

#include "platform/codepage.h"
#include "ui/twips.h"

// Starting with 2 by 2 cells makes the members' initial values of 1 valid at once: one fixed row
// and column, with cell (1, 1) current.
CMSFlexGrid::CMSFlexGrid(QWidget* parent) : QAbstractScrollArea(parent), data_(2, 2) {
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setMouseTracking(false);
  SyncScrollBars();
}

// ---- counts ----

void CMSFlexGrid::SetRows(int rows) {
  // The order matters: the new count limits fixedRows_, and ClampState uses both. Cutting 10 rows
  // to 5 while row 8 is current makes row 4 current.
  data_.SetRows(rows);
  fixedRows_ = std::min(fixedRows_, data_.Rows());
  ClampState();
  Changed();
}

void CMSFlexGrid::SetCols(int cols) {
  data_.SetCols(cols);
  fixedCols_ = std::min(fixedCols_, data_.Cols());
  ClampState();
  Changed();
}

void CMSFlexGrid::SetFixedRows(int n) {
  fixedRows_ = std::clamp(n, 0, data_.Rows());
  // Without this, lowering the fixed rows from 3 to 1 would leave topRow_ at 3 and rows 1 and 2
  // scrolled out of sight.
  topRow_ = fixedRows_;
  ClampState();
  Changed();
}

void CMSFlexGrid::SetFixedCols(int n) {
  fixedCols_ = std::clamp(n, 0, data_.Cols());
  leftCol_ = fixedCols_;
  ClampState();
  Changed();
}

// Expects the fixed counts to be within the counts already. In a grid without rows or columns the
// indexes rest at 0 although no such cell exists, so code using them needs a range check. When all
// rows are fixed, topRow_ equals the row count and names no row; the inner max keeps the upper
// bound of clamp from falling below the lower one.
void CMSFlexGrid::ClampState() {
  int lastRow = std::max(data_.Rows() - 1, 0);
  int lastCol = std::max(data_.Cols() - 1, 0);
  row_ = std::clamp(row_, 0, lastRow);
  rowSel_ = std::clamp(rowSel_, 0, lastRow);
  col_ = std::clamp(col_, 0, lastCol);
  colSel_ = std::clamp(colSel_, 0, lastCol);
  topRow_ = std::clamp(topRow_, fixedRows_, std::max(fixedRows_, data_.Rows() - 1));
  leftCol_ = std::clamp(leftCol_, fixedCols_, std::max(fixedCols_, data_.Cols() - 1));
}

// ---- current cell and selection ----

void CMSFlexGrid::SetRow(int row) {
  // Fixed rows are accepted here, which lets a program make a heading cell current; MoveCurrent
  // and SelectTo refuse or avoid them.
  if (row < 0 || row >= data_.Rows()) return;
  row_ = rowSel_ = row;
  Changed();
}

void CMSFlexGrid::SetCol(int col) {
  if (col < 0 || col >= data_.Cols()) return;
  col_ = colSel_ = col;
  Changed();
}

void CMSFlexGrid::SetRowSel(int row) {
  if (row < 0 || row >= data_.Rows()) return;
  rowSel_ = row;
  Changed();
}

void CMSFlexGrid::SetColSel(int col) {
  if (col < 0 || col >= data_.Cols()) return;
  colSel_ = col;
  Changed();
}

// ---- text ----

void CMSFlexGrid::SetTextMatrix(int row, int col, const std::string& text) {
  if (!data_.Contains(row, col)) return;
  data_.Cell(row, col).text = text;
  Changed();
}

std::string CMSFlexGrid::TextArray(int index) const {
  // Guards the division below against a grid without columns. With 4 columns, index 9 is row 2,
  // column 1; an index past the last row reads as "".
  if (data_.Cols() <= 0 || index < 0) return {};
  return data_.Text(index / data_.Cols(), index % data_.Cols());
}

void CMSFlexGrid::SetTextArray(int index, const std::string& text) {
  if (data_.Cols() <= 0 || index < 0) return;
  SetTextMatrix(index / data_.Cols(), index % data_.Cols(), text);
}

// ---- scrolling ----

void CMSFlexGrid::SetTopRow(int row) {
  topRow_ = std::clamp(row, fixedRows_, std::max(fixedRows_, data_.Rows() - 1));
  Changed();
}

void CMSFlexGrid::SetLeftCol(int col) {
  leftCol_ = std::clamp(col, fixedCols_, std::max(fixedCols_, data_.Cols() - 1));
  Changed();
}

bool CMSFlexGrid::RowIsVisible(int row) const {
  if (row < 0 || row >= data_.Rows()) return false;
  if (row < fixedRows_) return true;
  if (row < topRow_) return false;
  QRect r = CellRect(row, 0);
  int height = viewport()->height();
  // The top row counts as visible even if its lower part is cut off, so a row taller than the
  // viewport can still be shown. In a viewport 100 pixels high, a row from 90 to 110 is not
  // visible unless it is the top row.
  return r.top() < height && (r.top() + r.height() <= height || row == topRow_);
}

bool CMSFlexGrid::ColIsVisible(int col) const {
  if (col < 0 || col >= data_.Cols()) return false;
  if (col < fixedCols_) return true;
  if (col < leftCol_) return false;
  QRect r = CellRect(0, col);
  int width = viewport()->width();
  return r.left() < width && (r.left() + r.width() <= width || col == leftCol_);
}

// ---- sizes and positions ----

void CMSFlexGrid::SetColWidth(int col, int twips) {
  data_.SetColWidth(col, twips);
  Changed();
}

void CMSFlexGrid::SetRowHeight(int row, int twips) {
  data_.SetRowHeight(row, twips);
  Changed();
}

void CMSFlexGrid::SetColAlignment(int col, short alignment) {
  data_.SetColAlignment(col, alignment);
  Changed();
}

// Fixed columns are placed from 0 and ignore scrolling; the others are measured from leftCol_,
// which starts right after the fixed ones. With widths of 960, one fixed column and leftCol_ 3,
// column 3 is at 960 and column 4 at 1920, while the scrolled-out columns 2 and 1 get 0 and -960.
// Such columns overlap the fixed area, so callers must leave them out.
int CMSFlexGrid::ColLeftTwips(int col) const {
  int fixedWidth = 0;
  for (int c = 0; c < fixedCols_; ++c) fixedWidth += data_.ColWidth(c);
  if (col < fixedCols_) {
    int x = 0;
    for (int c = 0; c < col; ++c) x += data_.ColWidth(c);
    return x;
  }
  int x = fixedWidth;
  if (col >= leftCol_) {
    for (int c = leftCol_; c < col; ++c) x += data_.ColWidth(c);
  } else {
    for (int c = col; c < leftCol_; ++c) x -= data_.ColWidth(c);
  }
  return x;
}

// Works down the rows as ColLeftTwips does across the columns, with topRow_ as the origin of the
// scrollable part.
int CMSFlexGrid::RowTopTwips(int row) const {
  int fixedHeight = 0;
  for (int r = 0; r < fixedRows_; ++r) fixedHeight += data_.RowHeight(r);
  if (row < fixedRows_) {
    int y = 0;
    for (int r = 0; r < row; ++r) y += data_.RowHeight(r);
    return y;
  }
  int y = fixedHeight;
  if (row >= topRow_) {
    for (int r = topRow_; r < row; ++r) y += data_.RowHeight(r);
  } else {
    for (int r = row; r < topRow_; ++r) y -= data_.RowHeight(r);
  }
  return y;
}

int CMSFlexGrid::CellLeft() const { return ColLeftTwips(col_); }
int CMSFlexGrid::CellTop() const { return RowTopTwips(row_); }

int CMSFlexGrid::Dpi(bool horizontal) const {
  int dpi = horizontal ? logicalDpiX() : logicalDpiY();
  return dpi > 0 ? dpi : 96;
}

// Both edges are converted and then subtracted, instead of converting the size. Neighbouring cells
// thus share the same rounded edge, with no gaps or overlaps and no rounding error adding up along
// the grid.
QRect CMSFlexGrid::CellRect(int row, int col) const {
  int dx = Dpi(true), dy = Dpi(false);
  int left = ColLeftTwips(col), top = RowTopTwips(row);
  int x1 = ui::TwipsToPixels(left, dx);
  int x2 = ui::TwipsToPixels(left + data_.ColWidth(col), dx);
  int y1 = ui::TwipsToPixels(top, dy);
  int y2 = ui::TwipsToPixels(top + data_.RowHeight(row), dy);
  return QRect(x1, y1, x2 - x1, y2 - y1);
}

// Row and column are searched separately, each along index 0 of the other direction, and *row and
// *col are written only when both are found.
bool CMSFlexGrid::CellAt(const QPoint& pos, int* row, int* col) const {
  int foundRow = -1, foundCol = -1;
  for (int r = 0; r < data_.Rows() && foundRow < 0; ++r) {
    // Rows scrolled out have rectangles that reach under the fixed rows and would be hit by
    // mistake.
    if (r >= fixedRows_ && r < topRow_) continue;
    QRect rect = CellRect(r, 0);
    // Tops do not decrease over the rows tested, so no later row can contain the point; a negative
    // y ends here at once.
    if (rect.top() > pos.y()) break;
    if (pos.y() < rect.top() + rect.height() && rect.height() > 0) foundRow = r;
  }
  for (int c = 0; c < data_.Cols() && foundCol < 0; ++c) {
    if (c >= fixedCols_ && c < leftCol_) continue;
    QRect rect = CellRect(0, c);
    if (rect.left() > pos.x()) break;
    if (pos.x() < rect.left() + rect.width() && rect.width() > 0) foundCol = c;
  }
  if (foundRow < 0 || foundCol < 0) return false;
  *row = foundRow;
  *col = foundCol;
  return true;
}

// ---- colours and fonts ----

void CMSFlexGrid::SetBackColor(std::uint32_t c) { backColor_ = c; Changed(); }
void CMSFlexGrid::SetForeColor(std::uint32_t c) { foreColor_ = c; Changed(); }
void CMSFlexGrid::SetBackColorFixed(std::uint32_t c) { backColorFixed_ = c; Changed(); }
void CMSFlexGrid::SetForeColorFixed(std::uint32_t c) { foreColorFixed_ = c; Changed(); }
void CMSFlexGrid::SetBackColorSel(std::uint32_t c) { backColorSel_ = c; Changed(); }
void CMSFlexGrid::SetForeColorSel(std::uint32_t c) { foreColorSel_ = c; Changed(); }
void CMSFlexGrid::SetBackColorBkg(std::uint32_t c) { backColorBkg_ = c; Changed(); }
void CMSFlexGrid::SetGridColor(std::uint32_t c) { gridColor_ = c; Changed(); }
void CMSFlexGrid::SetFontName(const std::string& name) { fontName_ = name; Changed(); }
void CMSFlexGrid::SetFontSize(float points) { fontSize_ = points; Changed(); }
void CMSFlexGrid::SetFontBold(bool bold) { fontBold_ = bold; Changed(); }

// Null when the grid has no rows or no columns, in which case the Cell* setters change nothing.
// The pointer leads into data_, so it must not be kept while the counts change.
ui::GridCell* CMSFlexGrid::CurrentCell() {
  return data_.Contains(row_, col_) ? &data_.Cell(row_, col_) : nullptr;
}

const ui::GridCell* CMSFlexGrid::CurrentCell() const {
  return data_.Contains(row_, col_) ? &data_.Cell(row_, col_) : nullptr;
}

std::uint32_t CMSFlexGrid::CellBackColor() const {
  const ui::GridCell* cell = CurrentCell();
  if (cell && cell->backColor) return *cell->backColor;
  // A cell without its own colour follows the grid's, and a cell in either a fixed row or a fixed
  // column takes the fixed one.
  return IsFixed(row_, col_) ? backColorFixed_ : backColor_;
}

std::uint32_t CMSFlexGrid::CellForeColor() const {
  const ui::GridCell* cell = CurrentCell();
  if (cell && cell->foreColor) return *cell->foreColor;
  return IsFixed(row_, col_) ? foreColorFixed_ : foreColor_;
}

std::string CMSFlexGrid::CellFontName() const {
  const ui::GridCell* cell = CurrentCell();
  return cell && cell->fontName ? *cell->fontName : fontName_;
}

float CMSFlexGrid::CellFontSize() const {
  const ui::GridCell* cell = CurrentCell();
  return cell && cell->fontSize ? *cell->fontSize : fontSize_;
}

bool CMSFlexGrid::CellFontBold() const {
  const ui::GridCell* cell = CurrentCell();
  return cell && cell->fontBold ? *cell->fontBold : fontBold_;
}

short CMSFlexGrid::CellAlignment() const {
  const ui::GridCell* cell = CurrentCell();
  // Alignment falls back to the column's setting, unlike font and colours, which fall back to the
  // grid's.
  return cell && cell->alignment ? *cell->alignment : data_.ColAlignment(col_);
}

void CMSFlexGrid::SetCellBackColor(std::uint32_t c) {
  if (ui::GridCell* cell = CurrentCell()) cell->backColor = c;
  Changed();
}

void CMSFlexGrid::SetCellForeColor(std::uint32_t c) {
  if (ui::GridCell* cell = CurrentCell()) cell->foreColor = c;
  Changed();
}

void CMSFlexGrid::SetCellFontName(const std::string& name) {
  if (ui::GridCell* cell = CurrentCell()) cell->fontName = name;
  Changed();
}

void CMSFlexGrid::SetCellFontSize(float points) {
  if (ui::GridCell* cell = CurrentCell()) cell->fontSize = points;
  Changed();
}

void CMSFlexGrid::SetCellFontBold(bool bold) {
  if (ui::GridCell* cell = CurrentCell()) cell->fontBold = bold;
  Changed();
}

void CMSFlexGrid::SetCellAlignment(short alignment) {
  if (ui::GridCell* cell = CurrentCell()) cell->alignment = alignment;
  Changed();
}

// ---- modes and whole-grid operations ----

void CMSFlexGrid::SetSelectionMode(short mode) {
  // The explicit short is needed because the bounds are enumerators and clamp wants one type.
  // Values out of range move to the nearest mode: 7 becomes 2.
  selectionMode_ = std::clamp<short>(mode, kSelectionFree, kSelectionByColumn);
  Changed();
}

void CMSFlexGrid::SetScrollBars(short setting) {
  scrollBars_ = std::clamp<short>(setting, kScrollNone, kScrollBoth);
  Changed();
}

// Sorts once and keeps no order, so later changes to the text do not re-sort. SortRows wants
// ordered bounds, hence min and max: Row 5 with RowSel 2 sorts rows 2 to 5. The current cell keeps
// its indexes and does not follow its row.
void CMSFlexGrid::SetSort(int order) {
  int first = std::min(row_, rowSel_), last = std::max(row_, rowSel_);
  if (first == last) {
    first = fixedRows_;
    last = data_.Rows() - 1;
  }
  data_.SortRows(first, last, std::min(col_, colSel_), std::max(col_, colSel_), order);
  Changed();
}

void CMSFlexGrid::Clear() {
  data_.ClearCells();
  Changed();
}

bool CMSFlexGrid::RemoveItem(int row) {
  if (!data_.RemoveRow(row)) return false;
  // Removing a fixed row leaves the fixed count alone while enough rows remain, so the first
  // scrollable row moves up and becomes fixed.
  fixedRows_ = std::min(fixedRows_, data_.Rows());
  ClampState();
  Changed();
  return true;
}

void CMSFlexGrid::SetRedraw(bool redraw) {
  redraw_ = redraw;
  if (redraw_) Changed();
}

// Asks for a repaint even while Redraw is off, unlike Changed.
void CMSFlexGrid::Refresh() {
  SyncScrollBars();
  viewport()->update();
}

void CMSFlexGrid::Changed() {
  // The bars are kept in line even while Redraw is off, as scrollContentsBy later reads the
  // position back from them.
  SyncScrollBars();
  if (redraw_) viewport()->update();
}

// ---- scroll bars ----

int CMSFlexGrid::LastTopRow() const {
  int dy = Dpi(false);
  // The top of topRow_ is where the fixed rows end, so this is the height left for scrolling rows.
  // Example: 200 pixels with 20 rows of 16, one of them fixed, leaves 184; 11 rows take 176 and a
  // twelfth would not fit, so the answer is row 9.
  int available = viewport()->height() - ui::TwipsToPixels(RowTopTwips(topRow_), dy);
  int used = 0;
  int top = data_.Rows() - 1;
  for (int r = data_.Rows() - 1; r >= fixedRows_; --r) {
    used += ui::TwipsToPixels(data_.RowHeight(r), dy);
    if (used > available) break;
    top = r;
  }
  // If not even the last row fits, top is still that row; if all rows are fixed, the result is
  // fixedRows_.
  return std::max(top, fixedRows_);
}

int CMSFlexGrid::LastLeftCol() const {
  int dx = Dpi(true);
  int available = viewport()->width() - ui::TwipsToPixels(ColLeftTwips(leftCol_), dx);
  int used = 0;
  int left = data_.Cols() - 1;
  for (int c = data_.Cols() - 1; c >= fixedCols_; --c) {
    used += ui::TwipsToPixels(data_.ColWidth(c), dx);
    if (used > available) break;
    left = c;
  }
  return std::max(left, fixedCols_);
}

void CMSFlexGrid::SyncScrollBars() {
  // Changing a bar's range or value can call scrollContentsBy, which would copy a half-updated bar
  // position back into topRow_ and leftCol_; the flag stops that.
  syncing_ = true;
  bool vertical = scrollBars_ == kScrollVertical || scrollBars_ == kScrollBoth;
  bool horizontal = scrollBars_ == kScrollHorizontal || scrollBars_ == kScrollBoth;
  setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  // A program may set TopRow beyond LastTopRow. Including topRow_ keeps the range wide enough, as
  // setValue would otherwise cut the bar's position short of the real one.
  int maxTop = std::max(LastTopRow(), topRow_) - fixedRows_;
  verticalScrollBar()->setRange(0, std::max(maxTop, 0));
  // The page is what the range leaves over: 20 rows, 1 fixed and a maximum of 8 give 11, the
  // number of rows that fit.
  verticalScrollBar()->setPageStep(std::max(1, data_.Rows() - fixedRows_ - std::max(maxTop, 0)));
  verticalScrollBar()->setValue(topRow_ - fixedRows_);
  int maxLeft = std::max(LastLeftCol(), leftCol_) - fixedCols_;
  horizontalScrollBar()->setRange(0, std::max(maxLeft, 0));
  horizontalScrollBar()->setPageStep(std::max(1, data_.Cols() - fixedCols_ - std::max(maxLeft, 0)));
  horizontalScrollBar()->setValue(leftCol_ - fixedCols_);
  syncing_ = false;
}

// The deltas are ignored because the bars count rows and columns, not pixels; the position is read
// from their values, with bar value 0 standing for the first scrollable row or column.
void CMSFlexGrid::scrollContentsBy(int, int) {
  if (syncing_) return;
  topRow_ = fixedRows_ + verticalScrollBar()->value();
  leftCol_ = fixedCols_ + horizontalScrollBar()->value();
  ClampState();
  viewport()->update();
}

void CMSFlexGrid::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // The size decides how many rows and columns fit, and so the range of both bars.
  SyncScrollBars();
}

// ---- mouse ----

void CMSFlexGrid::SelectTo(int row, int col) {
  // A fixed cell leaves the selection as it was, yet the release still raises Click, so a Click
  // handler cannot assume that the current cell is the one under the mouse.
  if (IsFixed(row, col)) return;
  if (!dragging_) {
    row_ = rowSel_ = row;
    col_ = colSel_ = col;
  } else {
    rowSel_ = row;
    // In row mode a drag extends the rows only; colSel_ stays where the press put it.
    if (selectionMode_ != kSelectionByRow) colSel_ = col;
  }
  viewport()->update();
}

void CMSFlexGrid::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QAbstractScrollArea::mousePressEvent(event);
    return;
  }
  int row = 0, col = 0;
  // Cleared first so that SelectTo moves the current cell and not just the selection end; set
  // again afterwards so that mouse moves extend from there.
  dragging_ = false;
  if (CellAt(event->position().toPoint(), &row, &col)) SelectTo(row, col);
  dragging_ = true;
  event->accept();
}

void CMSFlexGrid::mouseMoveEvent(QMouseEvent* event) {
  int row = 0, col = 0;
  if (dragging_ && (event->buttons() & Qt::LeftButton) && CellAt(event->position().toPoint(), &row, &col))
    SelectTo(row, col);
  event->accept();
}

void CMSFlexGrid::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QAbstractScrollArea::mouseReleaseEvent(event);
    return;
  }
  // A double-click arrives as press, release, double-click, release, and raises Click, then
  // DblClick, with no second Click.
  bool click = dragging_ && !swallowRelease_;
  dragging_ = false;
  swallowRelease_ = false;
  event->accept();
  // Raised last, when the flags are already reset, because a handler may open a dialog or change
  // the grid.
  if (click) emit Click();
}

void CMSFlexGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QAbstractScrollArea::mouseDoubleClickEvent(event);
    return;
  }
  swallowRelease_ = true;
  event->accept();
  emit DblClick();
}

// ---- keyboard ----

void CMSFlexGrid::MoveCurrent(int row, int col) {
  // With no scrollable cell there is nowhere to go, and the clamps below would get an upper bound
  // under their lower one.
  if (data_.Rows() <= fixedRows_ || data_.Cols() <= fixedCols_) return;
  // Moves past an edge stop at it: Up on the first scrollable row stays there, and a page down
  // near the end lands on the last row.
  row = std::clamp(row, fixedRows_, data_.Rows() - 1);
  col = std::clamp(col, fixedCols_, data_.Cols() - 1);
  // The selection collapses to the new cell, even with Shift held.
  row_ = rowSel_ = row;
  col_ = colSel_ = col;
  // Scrolls as little as needed: back at once if the row lies above, else forward one row at a
  // time until it fits. The loop ends at the latest when the row itself is on top, so a row taller
  // than the viewport cannot keep it running.
  if (row < topRow_) topRow_ = row;
  while (topRow_ < row && !RowIsVisible(row)) ++topRow_;
  if (col < leftCol_) leftCol_ = col;
  while (leftCol_ < col && !ColIsVisible(col)) ++leftCol_;
  Changed();
}

void CMSFlexGrid::keyPressEvent(QKeyEvent* event) {
  // Counts the rows in view from the top row: with rows 5 to 14 visible, page becomes 10. Starting
  // at 1 makes the page keys move even when a single row fits, and RowIsVisible ends the loop past
  // the last row.
  int page = 1;
  while (RowIsVisible(topRow_ + page)) ++page;
  bool ctrl = event->modifiers() & Qt::ControlModifier;
  switch (event->key()) {
    case Qt::Key_Up: MoveCurrent(row_ - 1, col_); return;
    case Qt::Key_Down: MoveCurrent(row_ + 1, col_); return;
    case Qt::Key_Left: MoveCurrent(row_, col_ - 1); return;
    case Qt::Key_Right: MoveCurrent(row_, col_ + 1); return;
    case Qt::Key_PageUp: MoveCurrent(row_ - page, col_); return;
    case Qt::Key_PageDown: MoveCurrent(row_ + page, col_); return;
    case Qt::Key_Home: MoveCurrent(ctrl ? fixedRows_ : row_, fixedCols_); return;
    case Qt::Key_End: MoveCurrent(ctrl ? data_.Rows() - 1 : row_, data_.Cols() - 1); return;
    default: break;
  }
  QString text = event->text();
  if (text.size() == 1) {
    int code = platform::UnicodeToWin1252(text[0].unicode());
    // Characters without a Windows-1252 code raise no KeyPress and go to the base class below.
    if (code >= 0) {
      short key = static_cast<short>(code);
      // Handlers get the address of a local, so they must run during the emit and not keep the
      // pointer. The test below reads the value they leave: an Enter set to 0 is accepted here and
      // does not reach the dialog.
      emit KeyPress(&key);
      // Enter and Esc that no handler swallowed go on to the form (default button, cancel).
      if (key == 13 || key == 27) {
        event->ignore();
      } else {
        event->accept();
      }
      return;
    }
  }
  QAbstractScrollArea::keyPressEvent(event);
}

void CMSFlexGrid::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  // Goes straight to the viewport, so a change of focus asks for a repaint even while Redraw is
  // off.
  viewport()->update();
}

void CMSFlexGrid::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
}
