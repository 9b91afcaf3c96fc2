#include "view_layout.h"

namespace view_layout {

namespace {

// A rectangle from its edges; right and bottom are exclusive, as in Windows (QRect's
// right() is one less).
QRect WithEdges(int left, int top, int right, int bottom) {
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

}  // namespace

Rects Resize(const Rects& now, int cx, int cy) {
  if (cx <= kStretchWidth && cy <= kStretchHeight) return now;
  Rects out = now;
  const int h = now.helpLine.height();
  const int bottom = cy - 9;
  out.helpLine.moveTop(bottom - h);
  out.recordLength = WithEdges(now.recordLength.left(), bottom - h, now.recordLength.left() + now.recordLength.width(), bottom);
  out.contentLength = WithEdges(now.contentLength.left(), bottom - h, now.contentLength.left() + now.contentLength.width(), bottom);
  out.tab = WithEdges(now.tab.left(), now.tab.top(), cx - 5, cy - h - 10);
  out.fieldGrid = WithEdges(now.fieldGrid.left(), now.fieldGrid.top(), cx - 9, cy - h - 13);
  return out;
}

}  // namespace view_layout
