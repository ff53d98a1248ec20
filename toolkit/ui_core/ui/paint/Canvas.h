// What controls draw on: an abstract surface in window coordinates that a
// backend implements (the Windows backend over its GDI+ and GDI picture).
// Controls say what to draw (colours, image strings, text with its font
// and alignment); the canvas decides how, so the core never sees a platform
// type.
//
// Everything drawn is cut to the current clip.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/core/Alignment.h"
#include "ui/core/Geometry.h"
#include "ui/markup/ImageString.h"

namespace ui {

// How a text is drawn: its font id (empty: the default font), ARGB colour,
// whether it stays on one line, whether a cut end shows an ellipsis, and its
// alignment in its area.
struct TextStyle {
  std::string font;
  uint32_t argb = 0;
  bool singleLine = true;
  bool endEllipsis = true;
  HorAlign horAlign = HorAlign::kLeft;
  VerAlign verAlign = VerAlign::kTop;
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  // The rectangle drawing is cut to.
  virtual UiRect clip() const = 0;
  virtual void SetClip(const UiRect& clip) = 0;

  // Fills `rect` with an ARGB colour; nothing for a colour of alpha 0. The
  // corners are rounded with radii `round` when both are above 0.
  virtual void FillRect(const UiRect& rect, uint32_t argb, const UiSize& round) = 0;
  // Draws a border inside `rect`, `widths` pixels wide on each side; one
  // width on every side follows rounded corners (`round`, as FillRect).
  // Nothing for a colour of alpha 0 or no width.
  virtual void DrawBorder(const UiRect& rect, const UiRect& widths, uint32_t argb, const UiSize& round) = 0;
  // Draws an image string on a control placed at `rect` (its dest, source,
  // corner, tiling and fade applied), `alpha` (0 to 255) on top of its fade.
  // Nothing for an empty image string or a file that cannot be loaded.
  virtual void DrawImage(const ImageString& image, const UiRect& rect, int alpha) = 0;
  // Draws UTF-8 `text` laid out in `area` (the control less its text
  // padding) in `style`.
  virtual void DrawText(std::string_view text, const UiRect& area, const TextStyle& style) = 0;
};

}  // namespace ui
