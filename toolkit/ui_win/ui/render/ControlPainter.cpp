/*
 * Walks the control tree depth first and narrows the clip at each level, so a control never draws
 * outside any of its ancestors.
 */
#include "ui/render/ControlPainter.h"

#include <algorithm>

#include "ui/paint/Canvas.h"

namespace ui {

namespace {

UiRect Intersect(const UiRect& a, const UiRect& b) {
  UiRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  // Disjoint rectangles collapse to zero size instead of a negative one, which the caller's empty
  // check then catches.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

}  // namespace

void ControlPainter::Paint(Canvas& canvas, Control& root) { PaintControl(canvas, root, root.rect()); }

void ControlPainter::PaintControl(Canvas& canvas, Control& c, const UiRect& parentClip) {
  if (!c.visible()) return;
  const UiRect clip = Intersect(c.rect(), parentClip);
  if (clip.Width() <= 0 || clip.Height() <= 0) return;
  canvas.SetClip(clip);
  c.Paint(canvas);
  // A hidden or fully clipped control returns before this, so its whole subtree is skipped.
  for (size_t i = 0; i < c.ChildCount(); ++i) PaintControl(canvas, *c.ChildAt(i), clip);
}

}  // namespace ui
