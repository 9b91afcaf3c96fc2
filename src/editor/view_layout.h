#pragma once
// Internal to src/editor: the record view's layout rule on resizing: when the client area grows
// beyond the form's own size (wider than 796 or higher than 488 pixels), the tab control and the
// field grid stretch to the right and bottom edges and the three bottom grids (help line, record
// length, content length) move down to 9 pixels above the bottom edge. Other edges stay where they
// are.
#include <QRect>

namespace view_layout {

inline constexpr int kStretchWidth = 796;
inline constexpr int kStretchHeight = 488;

struct Rects {
  QRect tab;         // tab control 1023
  QRect fieldGrid;   // 1022
  QRect helpLine;    // 1047
  QRect recordLength;   // 1049
  QRect contentLength;  // 1048
};

// The rectangles for a client area of cx by cy pixels; unchanged when neither bound is passed.
Rects Resize(const Rects& now, int cx, int cy);

}  // namespace view_layout
