// Draws a laid-out control tree onto a canvas: each visible control draws
// itself (Control::Paint: background colour, background image, state
// colour, state images, content, border), clipped to its own rectangle
// within its ancestors'; then its children in document order.
//
// State looks fall back: pushed to hot to normal, disabled to normal; the
// same for text colours. A control with a hot look shows its hot layer over
// the normal one at its hotAlpha(), so the window can fade between them.
#pragma once

#include "ui/controls/Control.h"

namespace ui {

class Canvas;

class ControlPainter {
 public:
  // Draws `root` and everything visible below it, using the rectangles the
  // layout stored in the controls.
  static void Paint(Canvas& canvas, Control& root);

 private:
  static void PaintControl(Canvas& canvas, Control& c, const UiRect& parentClip);
};

}  // namespace ui
