// Draws a laid-out control tree with GDI+. Each control is drawn in this
// order: background colour, background image, state colour, state image
// (a progress bar's fill, a check box's selected images), text, border; a
// box then draws its children in document order. Every control's drawing,
// its children's included, is clipped to its own rectangle.
//
// State looks fall back: pushed to hot to normal, disabled to normal; the
// same for text colours. A control with a hot look shows its hot layer over
// the normal one at its hotAlpha(), so the window can fade between them.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/controls/Control.h"

namespace Gdiplus {
class Graphics;
class StringFormat;
}  // namespace Gdiplus

namespace ui {

class Label;
class RichEdit;
class SkinImage;

class ControlPainter {
 public:
  // Resolves an image file of an image string; null draws nothing.
  using ImageSource = std::function<std::shared_ptr<SkinImage>(const std::string& file)>;
  // Draws a rich-edit box's content; `clip` is the visible part of the box.
  using RichEditPaint = std::function<void(RichEdit& box, Gdiplus::Graphics& g, const UiRect& clip)>;

  ControlPainter(ImageSource images, RichEditPaint richEdit);

  // Draws `root` and everything visible below it, using the rectangles the
  // layout stored in the controls.
  void Paint(Gdiplus::Graphics& g, Control& root) const;

  // Draws one image string on a control placed at `rect` (dest, source,
  // corner, tiling and fade applied), `alpha` (0 to 255) on top of its fade.
  void DrawImage(Gdiplus::Graphics& g, const ImageString& image, const UiRect& rect, int alpha = 255) const;

  // The string format that both drawing and measuring use for a label.
  static std::unique_ptr<Gdiplus::StringFormat> TextFormat(bool singleLine, bool endEllipsis, HorAlign h,
                                                            VerAlign v);

 private:
  void PaintControl(Gdiplus::Graphics& g, Control& c, const UiRect& parentClip) const;
  void PaintStateImages(Gdiplus::Graphics& g, Control& c) const;
  void PaintText(Gdiplus::Graphics& g, Label& label) const;
  void PaintBorder(Gdiplus::Graphics& g, Control& c) const;
  void FillRect(Gdiplus::Graphics& g, const Control& c, uint32_t argb) const;

  ImageSource images_;
  RichEditPaint richEdit_;
};

// The look of a state with the fallbacks applied: pushed -> hot -> normal,
// hot -> normal, disabled -> normal. `get` returns the look of one state and
// `isSet` tells whether that look is given.
template <typename T, typename Get, typename IsSet>
T ResolveStateLook(ControlState s, Get get, IsSet isSet) {
  if (s == ControlState::kPushed && isSet(get(ControlState::kPushed))) return get(ControlState::kPushed);
  if ((s == ControlState::kPushed || s == ControlState::kHot) && isSet(get(ControlState::kHot))) {
    return get(ControlState::kHot);
  }
  if (s == ControlState::kDisabled && isSet(get(ControlState::kDisabled))) return get(ControlState::kDisabled);
  return get(ControlState::kNormal);
}

// An ARGB colour between `from` (at 0) and `to` (at 255).
uint32_t BlendArgb(uint32_t from, uint32_t to, int alpha);

}  // namespace ui
