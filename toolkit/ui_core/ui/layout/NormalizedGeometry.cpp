/*
 * Converts rectangles and insets between x/y terms and a box's main/cross terms, widening to 64
 * bits on the way in and clamping each edge back to int on the way out.
 */
#include "ui/layout/NormalizedGeometry.h"

#include <algorithm>
#include <climits>

namespace ui {

namespace {

// Saturates instead of wrapping: 3000000000 becomes INT_MAX.
int ClampToInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

}  // namespace

NormalizedInsets NormalizeInsets(LayoutOrientation o, const UiRect& insets) {
  if (o == LayoutOrientation::kHorizontal) return NormalizedInsets{insets.left, insets.right, insets.top, insets.bottom};
  // Vertical: top and bottom become the main insets before and after, left and right the cross
  // ones.
  return NormalizedInsets{insets.top, insets.bottom, insets.left, insets.right};
}

NormalizedRect NormalizeRect(LayoutOrientation o, const UiRect& rect) {
  const Span x{rect.left, rect.right};
  const Span y{rect.top, rect.bottom};
  return o == LayoutOrientation::kHorizontal ? NormalizedRect{x, y} : NormalizedRect{y, x};
}

UiRect DenormalizeRect(LayoutOrientation o, const NormalizedRect& rect) {
  const Span& x = o == LayoutOrientation::kHorizontal ? rect.main : rect.cross;
  const Span& y = o == LayoutOrientation::kHorizontal ? rect.cross : rect.main;
  return UiRect{ClampToInt(x.start), ClampToInt(y.start), ClampToInt(x.end), ClampToInt(y.end)};
}

}  // namespace ui
