// The Windows backend's canvas: draws with GDI+ into a window's picture
// (a DibSurface) and lets a control draw with GDI into the same pixels.
//
// Threading: UI thread only; GDI+ must be running.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "ui/paint/Canvas.h"

namespace Gdiplus {
class Graphics;
class StringFormat;
}  // namespace Gdiplus

namespace ui {

class DibSurface;
class SkinImage;

class SurfaceCanvas : public Canvas {
 public:
  // Resolves an image file of an image string; null draws nothing.
  using ImageSource = std::function<std::shared_ptr<SkinImage>(const std::string& file)>;

  // Draws through `graphics`, which draws into `surface` (may be null: no
  // GDI drawing then). Both must outlive the canvas. Sets the graphics'
  // modes for the toolkit's pictures; the clip is reset when the canvas
  // goes.
  SurfaceCanvas(Gdiplus::Graphics& graphics, DibSurface* surface, ImageSource images);
  ~SurfaceCanvas() override;
  SurfaceCanvas(const SurfaceCanvas&) = delete;
  SurfaceCanvas& operator=(const SurfaceCanvas&) = delete;

  UiRect clip() const override { return clip_; }
  void SetClip(const UiRect& clip) override;
  void FillRect(const UiRect& rect, uint32_t argb, const UiSize& round) override;
  void DrawBorder(const UiRect& rect, const UiRect& widths, uint32_t argb, const UiSize& round) override;
  void DrawImage(const ImageString& image, const UiRect& rect, int alpha) override;
  void DrawText(std::string_view text, const UiRect& area, const TextStyle& style) override;

  // The surface's DC for drawing with GDI, with everything GDI+ drew so far
  // already in the pixels; null when the canvas has no surface.
  HDC BeginGdi();
  // Makes the pixels of `r` fully opaque (GDI leaves alpha 0 where it drew).
  void MakeOpaque(const UiRect& r);

  // The string format that both drawing and measuring use for a text.
  static std::unique_ptr<Gdiplus::StringFormat> TextFormat(bool singleLine, bool endEllipsis, HorAlign h,
                                                            VerAlign v);

 private:
  Gdiplus::Graphics& g_;
  DibSurface* surface_;
  ImageSource images_;
  UiRect clip_;
};

}  // namespace ui
