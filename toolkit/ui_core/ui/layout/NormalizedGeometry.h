// Geometry in a box's own terms: along its axis (main) and across it
// (cross), so the box layout is written once for both orientations. For a
// horizontal box main is x and cross is y; for a vertical one the reverse.
//
//   horizontal:  main ->            vertical:  cross ->
//              +------------+                +-----+
//        cross |            |           main |     |
//          v   +------------+            v   |     |
//                                            +-----+
//
// Values are 64-bit, so sums of pixel values cannot overflow; converting
// back to a rectangle clamps to the int range.
#pragma once

#include "ui/core/Geometry.h"

namespace ui {

enum class LayoutOrientation { kHorizontal, kVertical };

// One value per axis.
template <typename T>
struct MainCross {
  T main{};
  T cross{};
};

// `horizontal` and `vertical` (an x and a y value) as main and cross.
template <typename T>
MainCross<T> Normalize(LayoutOrientation o, T horizontal, T vertical) {
  return o == LayoutOrientation::kHorizontal ? MainCross<T>{horizontal, vertical} : MainCross<T>{vertical, horizontal};
}

// A start and an end along one axis.
struct Span {
  long long start = 0;
  long long end = 0;

  long long length() const { return end - start; }
};

// Insets (padding, margins) before and after along each axis.
struct NormalizedInsets {
  long long mainBefore = 0;
  long long mainAfter = 0;
  long long crossBefore = 0;
  long long crossAfter = 0;
};

// A rectangle's span along each axis.
struct NormalizedRect {
  Span main;
  Span cross;
};

NormalizedInsets NormalizeInsets(LayoutOrientation o, const UiRect& insets);
NormalizedRect NormalizeRect(LayoutOrientation o, const UiRect& rect);
// The rectangle back in x and y, each edge clamped to the int range.
UiRect DenormalizeRect(LayoutOrientation o, const NormalizedRect& rect);

}  // namespace ui
