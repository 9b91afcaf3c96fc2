/*
 * Turns a RowTable into grid cells and answers questions about rows by reading those cells back.
 * PaintRows writes entry i into grid row i + 1, and the text it puts in column 0 is what
 * IsFieldRow, IsSubfieldRow and OwningFieldRow later test, so painting must come before those
 * questions. Cell formatting acts on the grid's current cell: the helpers for single cells go
 * there and return through AtCell, while PaintRows moves about freely and restores the row and
 * column itself.
 */
#include "grid_rows.h"

#include "ui/msflexgrid.h"

namespace grid_rows {

namespace {

constexpr const char* kArial = "Arial";

// Runs f with (row, col) as the grid's current cell, then puts the current cell back.
template <class F>
void AtCell(CMSFlexGrid& grid, int row, int col, F&& f) {
  // RowSel and ColSel are put back last, because in a FlexGrid setting Row or Col collapses the
  // selection onto that cell.
  int oldRow = grid.Row();
  int oldCol = grid.Col();
  int oldRowSel = grid.RowSel();
  int oldColSel = grid.ColSel();
  grid.SetRow(row);
  grid.SetCol(col);
  f();
  grid.SetRow(oldRow);
  grid.SetCol(oldCol);
  grid.SetRowSel(oldRowSel);
  grid.SetColSel(oldColSel);
}

void SetFont(CMSFlexGrid& grid, const std::string& name, bool bold, float size) {
  grid.SetCellFontName(name);
  grid.SetCellFontBold(bold);
  grid.SetCellFontSize(size);
}

}  // namespace

// The texts also serve as a code: BeginEdit compares column 1 with them to choose how a cell is
// edited, so they must stay different from each other and from kExpandGlyph. An unknown kind gives
// an empty text.
KindGlyph GlyphOfKind(int kind) {
  switch (kind) {
    case kKindTyped: return {"4", "Webdings", true, 10};
    case kKindComputed: return {"\xCF", "Webdings", false, 8};
    case kKindLookup: return {"=", "Wingdings", true, 10};
    case kKindCodeList: return {"<", "Wingdings", true, 10};
    default: return {"", kArial, true, 10};
  }
}

void SetupColumns(CMSFlexGrid& grid, const std::string& tagHeader, const std::string& nameHeader,
                  const std::string& contentHeader) {
  static constexpr int kWidths[kColumnCount] = {250, 250, 250, 430, 3000, 6900};
  grid.SetCols(kColumnCount);
  if (grid.Rows() < 1) grid.SetRows(1);
  grid.SetFixedRows(1);
  grid.SetFixedCols(0);
  for (int c = 0; c < kColumnCount; ++c) grid.SetColWidth(c, kWidths[c]);
  const std::string* headers[3] = {&tagHeader, &nameHeader, &contentHeader};
  for (int c = kColTag; c <= kColContent; ++c) {
    AtCell(grid, 0, c, [&] {
      grid.SetText(*headers[c - kColTag]);
      grid.SetCellAlignment(CMSFlexGrid::kAlignCenterCenter);
      grid.SetCellFontBold(true);
    });
  }
}

bool PaintRows(CMSFlexGrid& grid, const RowTable& table, int first, int last, const PaintState& state) {
  const int count = static_cast<int>(table.size());
  // For an empty table this gives -1, which the next test catches.
  if (last == 0) last = count - 1;
  if (last == -1) {
    grid.SetRows(1);
    return false;
  }
  bool redraw = grid.Redraw();
  grid.SetRedraw(false);
  // The count follows the whole table even when only a part is painted, so after adding or
  // removing entries a caller paints from the first changed one to the end.
  grid.SetRows(count + 1);
  if (first < 0) first = 0;
  if (last > count - 1) last = count - 1;
  int oldRow = grid.Row();
  int oldCol = grid.Col();
  for (int i = first; i <= last; ++i) {
    const GridRowInfo& e = table[static_cast<size_t>(i)];
    const int r = i + 1;
    grid.SetRow(r);

    grid.SetCol(kColManual);
    if (e.fieldRow) {
      grid.SetText(kManualGlyph);
      SetFont(grid, kArial, true, 10);
      grid.SetCellBackColor(kManualBack);
    } else {
      grid.SetText("");
      grid.SetCellBackColor(kWhite);
    }

    grid.SetCol(kColGlyph);
    grid.SetText(e.hasSubfields ? kExpandGlyph : "");
    SetFont(grid, kArial, true, 10);
    grid.SetCellBackColor(kGlyphBack);

    grid.SetCol(kColRepeat);
    grid.SetText(e.repeatable ? kRepeatGlyph : "");
    SetFont(grid, kArial, true, 10);
    grid.SetCellBackColor(kRepeatBack);

    if (!e.hasSubfields) {
      grid.SetCol(kColGlyph);
      KindGlyph g = GlyphOfKind(e.glyphKind);
      grid.SetText(g.text);
      SetFont(grid, g.font, g.bold, g.size);
    }

    grid.SetCol(kColTag);
    grid.SetCellAlignment(CMSFlexGrid::kAlignLeftCenter);
    grid.SetCol(kColName);
    grid.SetCellAlignment(CMSFlexGrid::kAlignLeftCenter);
    // A tag starting with a blank marks a subfield row; these rows stay bold together with their
    // field row while the expansion is active.
    bool expandedBold = state.expansionActive && (r == state.expandedRow || (!e.tag.empty() && e.tag[0] == ' '));
    if (expandedBold) {
      grid.SetCellFontBold(true);
    } else if (r != state.highlightedRow) {
      grid.SetCellFontBold(false);
    }
    grid.SetCol(kColContent);
    grid.SetCellAlignment(CMSFlexGrid::kAlignLeftCenter);

    grid.SetTextMatrix(r, kColTag, e.tag);
    grid.SetTextMatrix(r, kColName, e.name);
    grid.SetTextMatrix(r, kColContent, e.content);

    // This paints over a highlight in columns 4 and 5, so the highlight has to be set again after
    // painting.
    const std::uint32_t back = state.deleted ? kDeletedGrey : kWhite;
    for (int c = kColTag; c <= kColContent; ++c) {
      grid.SetCol(c);
      grid.SetCellBackColor(back);
    }
  }
  // With three entries left the grid has rows 0 to 3, so an old current row 7 falls back to the
  // header.
  grid.SetRow(oldRow < grid.Rows() ? oldRow : 0);
  grid.SetCol(oldCol);
  grid.SetRedraw(redraw);
  return true;
}

// Taking the highlight away leaves column 4 bold; a caller that wants it plain uses SetCellBold as
// well.
void SetRowHighlight(CMSFlexGrid& grid, int row, bool highlighted) {
  if (row < 0 || row >= grid.Rows()) return;
  AtCell(grid, row, kColName, [&] {
    grid.SetCellBackColor(highlighted ? kHighlight : kWhite);
    if (highlighted) grid.SetCellFontBold(true);
  });
  SetCellBack(grid, row, kColContent, highlighted ? kHighlight : kWhite);
}

void SetCellBold(CMSFlexGrid& grid, int row, int col, bool bold) {
  if (row < 0 || row >= grid.Rows()) return;
  AtCell(grid, row, col, [&] { grid.SetCellFontBold(bold); });
}

bool CellBold(const CMSFlexGrid& grid, int row, int col) {
  if (row < 0 || row >= grid.Rows()) return false;
  // Reading the bold needs the cell to be current, so even this query moves the current cell for a
  // moment.
  CMSFlexGrid& g = const_cast<CMSFlexGrid&>(grid);
  bool bold = false;
  AtCell(g, row, col, [&] { bold = g.CellFontBold(); });
  return bold;
}

void SetCellBack(CMSFlexGrid& grid, int row, int col, std::uint32_t color) {
  if (row < 0 || row >= grid.Rows()) return;
  AtCell(grid, row, col, [&] { grid.SetCellBackColor(color); });
}

bool IsFieldRow(const CMSFlexGrid& grid, int row) {
  return row >= 1 && row < grid.Rows() && grid.TextMatrix(row, kColManual) == kManualGlyph;
}

bool IsSubfieldRow(const CMSFlexGrid& grid, int row) {
  return row >= 1 && row < grid.Rows() && grid.TextMatrix(row, kColManual).empty();
}

int OwningFieldRow(const CMSFlexGrid& grid, int row) {
  for (int r = row; r >= 1; --r) {
    if (IsFieldRow(grid, r)) return r;
  }
  return 0;
}

std::string AdjustOccurrenceText(std::string text, const IndicatorUse& first, const IndicatorUse& second) {
  // For example, "1^aX" becomes "1#^aX" and "^aX" becomes "##^aX"; a text without "^" is not
  // padded.
  if (first.hasValues) {
    std::string::size_type caret = text.find('^');
    if (caret == 1) {
      text.insert(1, "#");
    } else if (caret == 0) {
      text.insert(0, "##");
    }
  }
  // A blank such as the one in " 1^aX" gives "#1^aX", unless "?" is among the first indicator's
  // values.
  if (!text.empty() && text[0] == ' ' && first.hasValues && !first.hasQuestion) text[0] = '#';
  if (text.size() >= 2 && text[1] == ' ' && second.hasValues && !second.hasQuestion) text[1] = '#';
  return text;
}

}  // namespace grid_rows
