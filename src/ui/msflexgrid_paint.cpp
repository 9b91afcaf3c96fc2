// Painting of CMSFlexGrid: cells with their colours, fonts and alignment, grid lines, the
// selection and the focus rectangle; symbol-font cells get a drawn symbol.
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "ui/colors.h"
#include "ui/grid_glyphs.h"
#include "ui/msflexgrid.h"
#include "ui/text.h"

namespace {

// Starts from left and vertically centred, so each case sets just what differs. General and
// unlisted values reach the default branch, where numbers go right and other text left; elsewhere
// the number flag has no effect.
Qt::Alignment QtAlignment(short alignment, bool number) {
  Qt::Alignment horizontal = Qt::AlignLeft;
  Qt::Alignment vertical = Qt::AlignVCenter;
  switch (alignment) {
    case CMSFlexGrid::kAlignLeftTop: vertical = Qt::AlignTop; break;
    case CMSFlexGrid::kAlignLeftCenter: break;
    case CMSFlexGrid::kAlignLeftBottom: vertical = Qt::AlignBottom; break;
    case CMSFlexGrid::kAlignCenterTop: horizontal = Qt::AlignHCenter; vertical = Qt::AlignTop; break;
    case CMSFlexGrid::kAlignCenterCenter: horizontal = Qt::AlignHCenter; break;
    case CMSFlexGrid::kAlignCenterBottom: horizontal = Qt::AlignHCenter; vertical = Qt::AlignBottom; break;
    case CMSFlexGrid::kAlignRightTop: horizontal = Qt::AlignRight; vertical = Qt::AlignTop; break;
    case CMSFlexGrid::kAlignRightCenter: horizontal = Qt::AlignRight; break;
    case CMSFlexGrid::kAlignRightBottom: horizontal = Qt::AlignRight; vertical = Qt::AlignBottom; break;
    default: horizontal = number ? Qt::AlignRight : Qt::AlignLeft; break;
  }
  return horizontal | vertical;
}

// A square of the font's height placed in the cell as the alignment asks (centred when general).
QRectF GlyphBox(const QRect& inner, Qt::Alignment alignment, bool general, qreal side) {
  // Capped first, since both positions use it. With an inner area 20 by 12 and a side of 16, the
  // side becomes 12 and a centred square starts 4 pixels in.
  side = std::min<qreal>(side, std::min(inner.width(), inner.height()));
  qreal x = inner.left() + (inner.width() - side) / 2;
  if (!general && (alignment & Qt::AlignLeft)) x = inner.left();
  // QRect's right() is left + width - 1: left 10 and width 20 give 29, so a side of 12 starts at
  // 18.
  if (!general && (alignment & Qt::AlignRight)) x = inner.right() + 1 - side;
  qreal y = inner.top() + (inner.height() - side) / 2;
  if (alignment & Qt::AlignTop) y = inner.top();
  if (alignment & Qt::AlignBottom) y = inner.bottom() + 1 - side;
  return QRectF(x, y, side, side);
}

}  // namespace

// The rowSel_, colSel_ corner may lie on either side of the current cell, so the ends are sorted
// first: row_ 5 with rowSel_ 2 covers rows 2 to 5.
bool CMSFlexGrid::IsSelected(int row, int col) const {
  int r1 = std::min(row_, rowSel_), r2 = std::max(row_, rowSel_);
  int c1 = std::min(col_, colSel_), c2 = std::max(col_, colSel_);
  switch (selectionMode_) {
    case kSelectionByRow: return row >= r1 && row <= r2;
    case kSelectionByColumn: return col >= c1 && col <= c2;
    default:
      // A lone cell gets no highlight, and in a larger block the current cell keeps its ordinary
      // colours so it stands out. The row and column modes have neither exception.
      if (r1 == r2 && c1 == c2) return false;
      if (row == row_ && col == col_) return false;
      return row >= r1 && row <= r2 && col >= c1 && col <= c2;
  }
}

void CMSFlexGrid::PaintCell(QPainter& painter, int row, int col, const QRect& rect) const {
  const ui::GridCell& cell = data_.Cell(row, col);
  bool fixed = IsFixed(row, col);
  std::uint32_t back = cell.backColor ? *cell.backColor : (fixed ? backColorFixed_ : backColor_);
  std::uint32_t fore = cell.foreColor ? *cell.foreColor : (fixed ? foreColorFixed_ : foreColor_);
  if (!fixed && IsSelected(row, col)) {
    back = backColorSel_;
    fore = foreColorSel_;
  }
  painter.fillRect(rect, ui::ToQColor(back));
  painter.setPen(fixed ? QColor(128, 128, 128) : ui::ToQColor(gridColor_));
  // Right and bottom lines alone, so neighbours do not double them. They follow the fill, which
  // would cover them, and precede the empty-text return, so blank cells keep their grid.
  painter.drawLine(rect.topRight(), rect.bottomRight());
  painter.drawLine(rect.bottomLeft(), rect.bottomRight());
  if (cell.text.empty()) return;

  std::string fontName = cell.fontName.value_or(fontName_);
  float size = cell.fontSize.value_or(fontSize_);
  bool bold = cell.fontBold.value_or(fontBold_);
  short alignment = cell.alignment.value_or(data_.ColAlignment(col));
  // Keeps content off the grid lines: a 50 by 20 cell leaves 45 by 17, and one 5 pixels wide
  // leaves nothing to draw in.
  QRect inner = rect.adjusted(2, 1, -3, -2);
  if (inner.width() <= 0 || inner.height() <= 0) return;
  Qt::Alignment qtAlignment = QtAlignment(alignment, ui::ParseGridNumber(cell.text));

  ui::GridGlyph glyph = ui::GlyphFor(fontName, cell.text);
  if (glyph != ui::GridGlyph::None) {
    // Points to pixels: 9 points at 96 dpi make 12 pixels.
    qreal side = size * logicalDpiY() / 72.0;
    ui::PaintGlyph(painter, GlyphBox(inner, qtAlignment, alignment == kAlignGeneral, side), glyph,
                   ui::ToQColor(fore), bold);
    return;
  }
  QFont font(ui::ToQt(fontName));
  font.setPointSizeF(size > 0 ? size : 8.0);
  font.setBold(bold);
  // Without the save and restore, this cell's clip would cut off the cells painted next.
  painter.save();
  painter.setFont(font);
  painter.setPen(ui::ToQColor(fore));
  painter.setClipRect(inner);
  painter.drawText(inner, static_cast<int>(qtAlignment) | Qt::TextSingleLine, ui::ToQt(cell.text));
  painter.restore();
}

void CMSFlexGrid::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.fillRect(viewport()->rect(), ui::ToQColor(backColorBkg_));
  int width = viewport()->width(), height = viewport()->height();
  auto paintRow = [&](int row) {
    for (int col = 0; col < data_.Cols(); ++col) {
      // Fixed columns stay while the rest scroll: fixedCols_ 1 and leftCol_ 4 paint columns 0, 4,
      // 5 and on.
      if (col >= fixedCols_ && col < leftCol_) continue;
      QRect rect = CellRect(row, col);
      if (rect.left() >= width) break;
      if (rect.width() > 0 && rect.height() > 0) PaintCell(painter, row, col, rect);
    }
  };
  for (int row = topRow_; row < data_.Rows(); ++row) {
    if (CellRect(row, 0).top() >= height) break;
    paintRow(row);
  }
  // Painted after the scrolling rows, so the fixed rows win wherever the two overlap.
  for (int row = 0; row < fixedRows_; ++row) paintRow(row);

  if (hasFocus() && data_.Contains(row_, col_) && !IsFixed(row_, col_) && RowIsVisible(row_)) {
    // drawRect with a one-pixel pen reaches one pixel past the rectangle's width and height, so
    // the larger cut there ends the dots just inside the grid lines.
    QRect focus = CellRect(row_, col_).adjusted(1, 1, -2, -2);
    QPen pen(Qt::black, 1, Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(focus);
  }
}
