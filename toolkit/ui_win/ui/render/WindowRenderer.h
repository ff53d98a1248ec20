// Lays out and draws one window's control tree into its bitmap: the whole
// window, shadow included, as premultiplied 32-bit pixels.
//
// The renderer holds every image its window has drawn, so an image is shared
// through the cache while the window lives and released with it.
//
// Threading: UI thread only; GDI+ must be running.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "ui/controls/WindowLayout.h"
#include "ui/core/LayoutDelegate.h"
#include "ui/render/DibSurface.h"

namespace Gdiplus {
class Bitmap;
class Graphics;
}  // namespace Gdiplus

namespace ui {

class SkinImage;

class WindowRenderer {
 public:
  // `layout` must outlive the renderer; `skinFolder` ("zelqa") is where the
  // layout's image paths start.
  WindowRenderer(WindowLayout* layout, std::string skinFolder);
  ~WindowRenderer();
  WindowRenderer(const WindowRenderer&) = delete;
  WindowRenderer& operator=(const WindowRenderer&) = delete;

  // Lays the tree out in the window's size (shadow included) and stores each
  // visible control's rectangle.
  void Layout();
  // Lays out and draws the whole window into `surface`, resized to the window.
  // False when the surface cannot be made.
  // `focusMark`, when given, is the control whose keyboard focus mark is
  // drawn over the picture (cut to the window's content).
  bool Paint(DibSurface* surface, const Control* focusMark = nullptr);

  // Text measuring and image sizes with the real fonts and images.
  LayoutDelegate Delegate();
  // An image of this window's skin folder, kept for the window's life.
  std::shared_ptr<SkinImage> Image(const std::string& file);

 private:
  UiSize MeasureText(std::string_view text, const std::string& fontId, bool singleLine, int maxWidth);

  WindowLayout* layout_;
  std::string skinFolder_;
  std::map<std::string, std::shared_ptr<SkinImage>> images_;
  // A one-pixel bitmap to measure text on.
  std::unique_ptr<Gdiplus::Bitmap> measureBitmap_;
  std::unique_ptr<Gdiplus::Graphics> measureGraphics_;
};

}  // namespace ui
