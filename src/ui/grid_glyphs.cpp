/*
 * Chooses a symbol for a cell set in a symbol font and draws it as vector shapes. GlyphFor turns
 * the font name and a one-byte code into a GridGlyph, with a separate set of codes for each of the
 * two fonts, and PaintGlyph scales the shape for that value to the box. The two share no state;
 * the enum value is all that passes between them.
 */
#include "grid_glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "platform/codepage.h"

namespace ui {

namespace {

// Only name is folded to upper case, so wanted must be given in capitals.
bool Is(const std::string& name, const char* wanted) {
  return platform::UpperWin1252(name) == wanted;
}

}  // namespace

bool IsSymbolFont(const std::string& fontName) {
  return Is(fontName, "WEBDINGS") || Is(fontName, "WINGDINGS");
}

GridGlyph GlyphFor(const std::string& fontName, const std::string& text) {
  if (text.empty() || !IsSymbolFont(fontName)) return GridGlyph::None;
  // Codes are single bytes; a longer text such as "44" gets the hollow square.
  if (text.size() != 1) return GridGlyph::Unknown;
  // Without the unsigned cast, 0xCF would be negative where char is signed and would not match
  // below.
  unsigned char code = static_cast<unsigned char>(text[0]);
  // The same byte means different things in the two fonts: '4' is Typed in Webdings but Unknown in
  // Wingdings, which is the only font left for the else branch.
  if (Is(fontName, "WEBDINGS")) {
    if (code == '4') return GridGlyph::Typed;
    if (code == 0xCF) return GridGlyph::Computed;
    if (code == '6') return GridGlyph::Lookup;
  } else {
    if (code == '=') return GridGlyph::Lookup;
    if (code == '<') return GridGlyph::CodeList;
  }
  return GridGlyph::Unknown;
}

void PaintGlyph(QPainter& painter, const QRectF& box, GridGlyph glyph, const QColor& color, bool bold) {
  if (glyph == GridGlyph::None) return;
  qreal side = std::min(box.width(), box.height());
  if (side <= 2) return;
  QRectF sq(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
  // The pen grows with the square but stays at least 1 wide: a side of 14 gives 1.4, or 2 when
  // bold.
  qreal pen = std::max<qreal>(1.0, side / (bold ? 7.0 : 10.0));
  // Pen, brush and antialiasing change below and are put back by restore; the early returns come
  // before save, so the two stay paired.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(QPen(color, pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  switch (glyph) {
    case GridGlyph::Typed: {
      QPainterPath p;
      p.moveTo(sq.left() + side * 0.25, sq.top() + side * 0.15);
      p.lineTo(sq.left() + side * 0.85, sq.center().y());
      p.lineTo(sq.left() + side * 0.25, sq.bottom() - side * 0.15);
      p.closeSubpath();
      painter.setBrush(color);
      painter.drawPath(p);
      break;
    }
    case GridGlyph::Computed: {
      QPainterPath p;
      p.moveTo(sq.center().x(), sq.top() + side * 0.12);
      p.lineTo(sq.right() - side * 0.15, sq.center().y());
      p.lineTo(sq.center().x(), sq.bottom() - side * 0.12);
      p.lineTo(sq.left() + side * 0.15, sq.center().y());
      p.closeSubpath();
      painter.setBrush(color);
      painter.drawPath(p);
      break;
    }
    case GridGlyph::Lookup: {
      qreal r = side * 0.26;
      // The lens sits up and left of the middle to leave room for the handle. The handle starts
      // 0.75 r along both axes, about 1.06 r from the centre, so it begins just outside the
      // circle.
      QPointF c(sq.left() + side * 0.42, sq.top() + side * 0.42);
      painter.drawEllipse(c, r, r);
      QPen thick = painter.pen();
      thick.setWidthF(pen * 1.6);
      painter.setPen(thick);
      painter.drawLine(QPointF(c.x() + r * 0.75, c.y() + r * 0.75),
                       QPointF(sq.right() - side * 0.12, sq.bottom() - side * 0.12));
      break;
    }
    case GridGlyph::CodeList: {
      painter.setBrush(color);
      for (int i = 0; i < 3; ++i) {
        // The three rows lie at 25%, 50% and 75% of the square's height.
        qreal y = sq.top() + side * (0.25 + 0.25 * i);
        qreal dot = std::max<qreal>(1.0, side * 0.09);
        painter.drawEllipse(QPointF(sq.left() + side * 0.2, y), dot, dot);
        painter.drawLine(QPointF(sq.left() + side * 0.38, y), QPointF(sq.right() - side * 0.12, y));
      }
      break;
    }
    case GridGlyph::Unknown:
      painter.drawRect(sq.adjusted(side * 0.2, side * 0.2, -side * 0.2, -side * 0.2));
      break;
    case GridGlyph::None:
      break;
  }
  painter.restore();
}

}  // namespace ui
