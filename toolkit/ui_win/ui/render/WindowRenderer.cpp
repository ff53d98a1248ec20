/*
 * Turns a window's control tree into pixels. Layout runs the box layout over the shadow box at the
 * window's size. Paint resizes the DIB surface, wraps its bits in a GDI+ bitmap and hands a
 * SurfaceCanvas to ControlPainter. Text sizes come from a one-pixel measuring graphics and image
 * sizes from the per-window image map, and the layout reaches both through the delegate. Images
 * measured during layout are the same objects later drawn, because both paths go through Image.
 */
#include "ui/render/WindowRenderer.h"

#include <windows.h>
#include <gdiplus.h>

#include <algorithm>
#include <cmath>

#include "base/StartupTrace.h"
#include "ui/layout/BoxLayout.h"
#include "ui/render/ControlPainter.h"
#include "ui/render/FontCache.h"
#include "ui/render/ImageCache.h"
#include "ui/render/SurfaceCanvas.h"
#include "ui/text/TextUtf16.h"

namespace ui {

WindowRenderer::WindowRenderer(WindowLayout* layout, std::string skinFolder)
    : layout_(layout),
      skinFolder_(std::move(skinFolder)),
      measureBitmap_(std::make_unique<Gdiplus::Bitmap>(1, 1, PixelFormat32bppPARGB)),
      measureGraphics_(std::make_unique<Gdiplus::Graphics>(measureBitmap_.get())) {
  // Measured sizes depend on the rendering hint, so it is set once here for every MeasureText
  // call.
  measureGraphics_->SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
}

WindowRenderer::~WindowRenderer() = default;

std::shared_ptr<SkinImage> WindowRenderer::Image(const std::string& file) {
  auto it = images_.find(file);
  if (it != images_.end()) return it->second;
  // A file that cannot be loaded is remembered too, so it is not read again
  // on every picture.
  std::shared_ptr<SkinImage> image = ImageCache::Get(skinFolder_, file);
  images_[file] = image;
  return image;
}

UiSize WindowRenderer::MeasureText(std::string_view text, const std::string& fontId, bool singleLine, int maxWidth) {
  const std::wstring wide = Utf8ToUtf16(text);
  auto format = SurfaceCanvas::TextFormat(singleLine, false, HorAlign::kLeft, VerAlign::kTop);
  // Single-line text, or a limit of zero or less, is measured against a practically unbounded
  // width so it never wraps; for example, maxWidth 0 gives a box 1e6 pixels wide.
  const float width = (!singleLine && maxWidth > 0) ? static_cast<float>(maxWidth) : 1e6f;
  Gdiplus::RectF bounds;
  // For example, bounds of 40.2 by 15.6 become a size of 42 by 16: each side is rounded up and the
  // width gets one more.
  measureGraphics_->MeasureString(wide.c_str(), static_cast<INT>(wide.size()), FontCache::Get(fontId),
                                  Gdiplus::RectF(0, 0, width, 1e6f), format.get(), &bounds);
  // One pixel of slack: a text measured to fit must not be cut to an
  // ellipsis by rounding when it is drawn at another position.
  return UiSize{static_cast<int>(std::ceil(bounds.Width)) + 1, static_cast<int>(std::ceil(bounds.Height))};
}

LayoutDelegate WindowRenderer::Delegate() {
  // Both callbacks capture this, so the delegate must not be used after the renderer is gone.
  return LayoutDelegate{
      [this](std::string_view text, const std::string& fontId, bool singleLine, int maxWidth) {
        return MeasureText(text, fontId, singleLine, maxWidth);
      },
      [this](const std::string& file) -> std::optional<UiSize> {
        std::shared_ptr<SkinImage> image = Image(file);
        if (!image) return std::nullopt;
        return image->size();
      }};
}

void WindowRenderer::Layout() {
  // Without a shadow box there is nothing to lay out.
  if (!layout_->shadowBox()) return;
  const UiSize size = layout_->WindowSize();
  BoxLayout engine(Delegate());
  BoxLayout::ApplyLayout(engine.CalculateProposedLayout(*layout_->shadowBox(), UiRect{0, 0, size.cx, size.cy}));
}

bool WindowRenderer::Paint(DibSurface* surface, const Control* focusMark) {
  if (!layout_->shadowBox()) return false;
  const UiSize size = layout_->WindowSize();
  // The surface is sized before its bits are wrapped, because the bitmap below takes its stride
  // and pointer as they are at this point.
  if (!surface->Reset(size.cx, size.cy)) return false;
  Layout();
  nbase::TraceStartupStep("laid out");
  // The bitmap draws straight into the surface's memory; nothing is copied back afterwards.
  Gdiplus::Bitmap target(size.cx, size.cy, surface->stride(), PixelFormat32bppPARGB,
                         reinterpret_cast<BYTE*>(surface->bits()));
  Gdiplus::Graphics g(&target);
  nbase::TraceStartupStep("surface ready");
  {
    // The canvas lives only in this block, so its destructor resets the clip before the flush
    // below.
    SurfaceCanvas canvas(g, surface, [this](const std::string& file) { return Image(file); });
    ControlPainter::Paint(canvas, *layout_->shadowBox());
    if (focusMark && layout_->root()) {
      // Over everything, and outside the control's own box, which may be
      // just as large as its picture.
      canvas.SetClip(layout_->root()->rect());
      focusMark->PaintFocusMark(canvas);
    }
  }
  // A synchronous flush makes every GDI+ operation reach the pixels before the caller uses the
  // surface.
  g.Flush(Gdiplus::FlushIntentionSync);
  nbase::TraceStartupStep("painted");
  return true;
}

}  // namespace ui
