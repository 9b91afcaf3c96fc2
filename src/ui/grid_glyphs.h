#pragma once
// Internal to src/ui: cells whose font is one of the symbol fonts of the worksheet grids keep their
// code text ("4", "=", "<", ...). Those fonts do not exist here, so the grid draws a symbol of its
// own for each code instead of the text.
#include <QColor>
#include <QRectF>
#include <string>

class QPainter;

namespace ui {

enum class GridGlyph {
  None,       // not a symbol font: draw the text
  Typed,      // a value typed by the cataloguer: a right-pointing triangle
  Computed,   // a value computed by a format: a diamond
  Lookup,     // a value looked up in an index: a magnifying glass
  CodeList,   // a value chosen from a code list: a bulleted list
  Unknown,    // a code of a symbol font without a symbol here: a hollow square
};

bool IsSymbolFont(const std::string& fontName);
// The symbol for a cell's text in a font; None when the font is not a symbol font or the
// text is empty.
GridGlyph GlyphFor(const std::string& fontName, const std::string& text);
// Draws the symbol centred in box (a square fitted inside it), in colour; bold thickens lines.
void PaintGlyph(QPainter& painter, const QRectF& box, GridGlyph glyph, const QColor& color, bool bold);

}  // namespace ui
