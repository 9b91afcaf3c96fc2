#pragma once
// CMSFlexGrid: the program's text grid. Cells hold Windows text and an optional format (colours,
// font, alignment); the current cell (Row, Col) with the selection end (RowSel, ColSel), the first
// visible rows and columns, and the Cell* properties, which act on the current cell, behave as in
// the grid control the program was designed around. Sizes and positions are twips, converted at
// the widget's logical resolution; colours are Windows colour values (0x00BBGGRR).
//
// Defaults: 2 rows and 2 columns, 1 fixed row and 1 fixed column, rows 240 and columns 960 twips,
// font "Arial" 8 points, both scroll bars, free selection.
//
// Events: Click (left button released over the grid), DblClick, and KeyPress for every character
// typed while the grid has the focus, with its Windows-1252 code; a handler that sets the code to
// 0 swallows the key. Arrow and page keys move the current cell. All state is plain data that
// reads back without a display.
#include <QAbstractScrollArea>
#include <cstdint>
#include <string>

#include "ui/grid_data.h"

class CMSFlexGrid : public QAbstractScrollArea {
  Q_OBJECT

 public:
  enum Alignment : short {
    kAlignLeftTop = 0,
    kAlignLeftCenter = 1,
    kAlignLeftBottom = 2,
    kAlignCenterTop = 3,
    kAlignCenterCenter = 4,
    kAlignCenterBottom = 5,
    kAlignRightTop = 6,
    kAlignRightCenter = 7,
    kAlignRightBottom = 8,
    kAlignGeneral = 9,  // text left, numbers right, both vertically centred
  };
  enum ScrollBarSetting : short { kScrollNone = 0, kScrollHorizontal = 1, kScrollVertical = 2, kScrollBoth = 3 };
  enum SelectionModeSetting : short { kSelectionFree = 0, kSelectionByRow = 1, kSelectionByColumn = 2 };

  explicit CMSFlexGrid(QWidget* parent = nullptr);

  // Counts. Shrinking keeps the remaining cells; the fixed counts never exceed the counts.
  // Setting a fixed count scrolls back to the first scrollable row or column.
  int Rows() const { return data_.Rows(); }
  void SetRows(int rows);
  int Cols() const { return data_.Cols(); }
  void SetCols(int cols);
  int FixedRows() const { return fixedRows_; }
  void SetFixedRows(int n);
  int FixedCols() const { return fixedCols_; }
  void SetFixedCols(int n);

  // The current cell; setting Row (Col) also moves RowSel (ColSel) to it.
  int Row() const { return row_; }
  void SetRow(int row);
  int Col() const { return col_; }
  void SetCol(int col);
  int RowSel() const { return rowSel_; }
  void SetRowSel(int row);
  int ColSel() const { return colSel_; }
  void SetColSel(int col);

  // Text of the current cell, of any cell, or of cell index row * Cols + col.
  std::string Text() const { return data_.Text(row_, col_); }
  void SetText(const std::string& text) { SetTextMatrix(row_, col_, text); }
  std::string TextMatrix(int row, int col) const { return data_.Text(row, col); }
  void SetTextMatrix(int row, int col, const std::string& text);
  std::string TextArray(int index) const;
  void SetTextArray(int index, const std::string& text);

  // The first scrollable row and column shown after the fixed ones.
  int TopRow() const { return topRow_; }
  void SetTopRow(int row);
  int LeftCol() const { return leftCol_; }
  void SetLeftCol(int col);
  // Whether the row (column) lies wholly inside the visible area (fixed ones always do).
  bool RowIsVisible(int row) const;
  bool ColIsVisible(int col) const;

  int ColWidth(int col) const { return data_.ColWidth(col); }
  void SetColWidth(int col, int twips);
  int RowHeight(int row) const { return data_.RowHeight(row); }
  void SetRowHeight(int row, int twips);
  short ColAlignment(int col) const { return data_.ColAlignment(col); }
  void SetColAlignment(int col, short alignment);

  // The current cell's position (relative to the grid's client area, following the scrolling)
  // and size, in twips.
  int CellLeft() const;
  int CellTop() const;
  int CellWidth() const { return data_.ColWidth(col_); }
  int CellHeight() const { return data_.RowHeight(row_); }

  // Grid colours.
  std::uint32_t BackColor() const { return backColor_; }
  void SetBackColor(std::uint32_t c);
  std::uint32_t ForeColor() const { return foreColor_; }
  void SetForeColor(std::uint32_t c);
  std::uint32_t BackColorFixed() const { return backColorFixed_; }
  void SetBackColorFixed(std::uint32_t c);
  std::uint32_t ForeColorFixed() const { return foreColorFixed_; }
  void SetForeColorFixed(std::uint32_t c);
  std::uint32_t BackColorSel() const { return backColorSel_; }
  void SetBackColorSel(std::uint32_t c);
  std::uint32_t ForeColorSel() const { return foreColorSel_; }
  void SetForeColorSel(std::uint32_t c);
  std::uint32_t BackColorBkg() const { return backColorBkg_; }  // the area beyond the cells
  void SetBackColorBkg(std::uint32_t c);
  std::uint32_t GridColor() const { return gridColor_; }
  void SetGridColor(std::uint32_t c);

  // The grid's font, used by cells without a font of their own.
  std::string FontName() const { return fontName_; }
  void SetFontName(const std::string& name);
  float FontSize() const { return fontSize_; }
  void SetFontSize(float points);
  bool FontBold() const { return fontBold_; }
  void SetFontBold(bool bold);

  // Format of the current cell; a property never set reads as what the cell shows with.
  std::uint32_t CellBackColor() const;
  void SetCellBackColor(std::uint32_t c);
  std::uint32_t CellForeColor() const;
  void SetCellForeColor(std::uint32_t c);
  std::string CellFontName() const;
  void SetCellFontName(const std::string& name);
  float CellFontSize() const;
  void SetCellFontSize(float points);
  bool CellFontBold() const;
  void SetCellFontBold(bool bold);
  short CellAlignment() const;
  void SetCellAlignment(short alignment);

  short SelectionMode() const { return selectionMode_; }
  void SetSelectionMode(short mode);
  short ScrollBars() const { return scrollBars_; }
  void SetScrollBars(short setting);

  // Sorts rows Row..RowSel (every scrollable row when they are equal) on columns Col..ColSel.
  void SetSort(int order);
  // Empties every cell's text and format.
  void Clear();
  // Removes one row; false when there is no such row.
  bool RemoveItem(int row);
  // While false, changes are not painted; setting it true repaints.
  bool Redraw() const { return redraw_; }
  void SetRedraw(bool redraw);
  void Refresh();

  // Pixel geometry, for painting and for placing editors: the rectangle of a cell in the
  // viewport's coordinates (as scrolled), and the cell under a viewport point (false off cells).
  QRect CellRect(int row, int col) const;
  bool CellAt(const QPoint& pos, int* row, int* col) const;

 signals:
  void Click();
  void DblClick();
  void KeyPress(short* keyAscii);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  bool IsFixed(int row, int col) const { return row < fixedRows_ || col < fixedCols_; }
  // Positions in twips from the client area's top left, as scrolled.
  int ColLeftTwips(int col) const;
  int RowTopTwips(int row) const;
  int Dpi(bool horizontal) const;
  ui::GridCell* CurrentCell();
  const ui::GridCell* CurrentCell() const;
  void ClampState();
  void Changed();  // repaint (unless Redraw is off) and refresh the scroll bars
  void SyncScrollBars();
  int LastTopRow() const;   // the top row that shows the last row at the bottom
  int LastLeftCol() const;
  void MoveCurrent(int row, int col);  // keyboard move: current cell, selection, visibility
  void SelectTo(int row, int col);     // mouse: current or selection end per selection mode
  void PaintCell(QPainter& painter, int row, int col, const QRect& rect) const;
  bool IsSelected(int row, int col) const;

  ui::GridData data_;
  int fixedRows_ = 1;
  int fixedCols_ = 1;
  int row_ = 1;
  int col_ = 1;
  int rowSel_ = 1;
  int colSel_ = 1;
  int topRow_ = 1;
  int leftCol_ = 1;
  std::uint32_t backColor_ = 0xFFFFFF;
  std::uint32_t foreColor_ = 0x000000;
  std::uint32_t backColorFixed_ = 0xC8D0D4;
  std::uint32_t foreColorFixed_ = 0x000000;
  std::uint32_t backColorSel_ = 0x6A240A;
  std::uint32_t foreColorSel_ = 0xFFFFFF;
  std::uint32_t backColorBkg_ = 0x808080;
  std::uint32_t gridColor_ = 0xC0C0C0;
  std::string fontName_ = "Arial";
  float fontSize_ = 8.0f;
  bool fontBold_ = false;
  short selectionMode_ = kSelectionFree;
  short scrollBars_ = kScrollBoth;
  bool redraw_ = true;
  bool syncing_ = false;
  bool dragging_ = false;
  bool swallowRelease_ = false;  // the release that ends a double-click raises no Click
};
