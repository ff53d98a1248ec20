// Plain geometry values shared by the markup, the controls and the layout.
#pragma once

namespace ui {

// A point in window coordinates.
struct UiPoint {
  int x = 0;
  int y = 0;

  bool operator==(const UiPoint& o) const { return x == o.x && y == o.y; }
  bool operator!=(const UiPoint& o) const { return !(*this == o); }
};

// A rectangle as left, top, right, bottom; also used for four insets
// (margins, padding, text padding, nine-slice corners).
struct UiRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Contains(const UiPoint& p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  bool operator==(const UiRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
  bool operator!=(const UiRect& o) const { return !(*this == o); }
};

// A width and height (or a horizontal and vertical value).
struct UiSize {
  int cx = 0;
  int cy = 0;

  bool operator==(const UiSize& o) const { return cx == o.cx && cy == o.cy; }
  bool operator!=(const UiSize& o) const { return !(*this == o); }
};

}  // namespace ui
