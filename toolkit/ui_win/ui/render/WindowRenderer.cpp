#include "ui/render/WindowRenderer.h"

#include <windows.h>
#include <gdiplus.h>

#include <algorithm>
#include <cmath>

#include "base/StartupTrace.h"
#include "ui/layout/BoxLayout.h"
#include "ui/render/FontCache.h"
#include "ui/render/ImageCache.h"
#include "ui/richedit/RichEdit.h"
#include "ui/text/TextUtf16.h"

namespace ui {

WindowRenderer::WindowRenderer(WindowLayout* layout, std::string skinFolder)
    : layout_(layout),
      skinFolder_(std::move(skinFolder)),
      painter_([this](const std::string& file) { return Image(file); },
               [this](RichEdit& box, Gdiplus::Graphics& g, const UiRect& clip) { PaintRichEdit(box, g, clip); }),
      measureBitmap_(std::make_unique<Gdiplus::Bitmap>(1, 1, PixelFormat32bppPARGB)),
      measureGraphics_(std::make_unique<Gdiplus::Graphics>(measureBitmap_.get())) {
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
  auto format = ControlPainter::TextFormat(singleLine, false, HorAlign::kLeft, VerAlign::kTop);
  const float width = (!singleLine && maxWidth > 0) ? static_cast<float>(maxWidth) : 1e6f;
  Gdiplus::RectF bounds;
  measureGraphics_->MeasureString(wide.c_str(), static_cast<INT>(wide.size()), FontCache::Get(fontId),
                                  Gdiplus::RectF(0, 0, width, 1e6f), format.get(), &bounds);
  // One pixel of slack: a text measured to fit must not be cut to an
  // ellipsis by rounding when it is drawn at another position.
  return UiSize{static_cast<int>(std::ceil(bounds.Width)) + 1, static_cast<int>(std::ceil(bounds.Height))};
}

LayoutDelegate WindowRenderer::Delegate() {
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
  if (!layout_->shadowBox()) return;
  const UiSize size = layout_->WindowSize();
  BoxLayout engine(Delegate());
  BoxLayout::ApplyLayout(engine.CalculateProposedLayout(*layout_->shadowBox(), UiRect{0, 0, size.cx, size.cy}));
}

bool WindowRenderer::Paint(DibSurface* surface) {
  if (!layout_->shadowBox()) return false;
  const UiSize size = layout_->WindowSize();
  if (!surface->Reset(size.cx, size.cy)) return false;
  Layout();
  nbase::TraceStartupStep("laid out");
  Gdiplus::Bitmap target(size.cx, size.cy, surface->stride(), PixelFormat32bppPARGB,
                         reinterpret_cast<BYTE*>(surface->bits()));
  Gdiplus::Graphics g(&target);
  target_ = surface;
  nbase::TraceStartupStep("surface ready");
  painter_.Paint(g, *layout_->shadowBox());
  target_ = nullptr;
  g.Flush(Gdiplus::FlushIntentionSync);
  nbase::TraceStartupStep("painted");
  return true;
}

void WindowRenderer::PaintRichEdit(RichEdit& box, Gdiplus::Graphics& g, const UiRect& clip) {
  if (!target_) return;
  const UiRect text = box.TextRect();
  const RECT area{std::max(text.left, clip.left), std::max(text.top, clip.top), std::min(text.right, clip.right),
                  std::min(text.bottom, clip.bottom)};
  if (area.right > area.left && area.bottom > area.top) {
    // GDI+ writes the same pixels: what it drew so far (the box's background)
    // must be there before GDI draws over it.
    g.Flush(Gdiplus::FlushIntentionSync);
    if (box.DrawText(target_->dc(), UiRect{area.left, area.top, area.right, area.bottom})) {
      // GDI leaves alpha 0 where it drew; the box lies on an opaque page, so
      // its whole text area is made opaque again.
      target_->MakeOpaque(area);
    }
  }
  if (box.ShowsScrollBar()) {
    const UiRect bar = box.BarRect();
    painter_.DrawImage(g, box.BarBkImage(), bar);
    painter_.DrawImage(g, box.ThumbImage(), box.ThumbRect());
  }
}

}  // namespace ui
