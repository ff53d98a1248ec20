#include "ui/render/SurfaceCanvas.h"

#include <windows.h>
#include <gdiplus.h>

#include <algorithm>

#include "ui/paint/ImageGeometry.h"
#include "ui/render/DibSurface.h"
#include "ui/render/FontCache.h"
#include "ui/render/ImageCache.h"
#include "ui/text/TextUtf16.h"

namespace ui {

namespace {

Gdiplus::Rect ToRect(const UiRect& r) { return Gdiplus::Rect(r.left, r.top, r.Width(), r.Height()); }

Gdiplus::Color ToColor(uint32_t argb) { return Gdiplus::Color(static_cast<Gdiplus::ARGB>(argb)); }

// A rectangle with rounded corners of the given radii; the caller's pen or
// brush decides whether it is outlined or filled.
void AddRoundRect(Gdiplus::GraphicsPath& path, Gdiplus::RectF r, float rx, float ry) {
  const float dx = std::min(rx * 2, r.Width), dy = std::min(ry * 2, r.Height);
  path.AddArc(r.X, r.Y, dx, dy, 180, 90);
  path.AddArc(r.X + r.Width - dx, r.Y, dx, dy, 270, 90);
  path.AddArc(r.X + r.Width - dx, r.Y + r.Height - dy, dx, dy, 0, 90);
  path.AddArc(r.X, r.Y + r.Height - dy, dx, dy, 90, 90);
  path.CloseFigure();
}

bool HasRound(const UiSize& round) { return round.cx > 0 && round.cy > 0; }

}  // namespace

SurfaceCanvas::SurfaceCanvas(Gdiplus::Graphics& graphics, DibSurface* surface, ImageSource images)
    : g_(graphics), surface_(surface), images_(std::move(images)) {
  g_.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
  g_.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
  g_.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
  g_.SetCompositingMode(Gdiplus::CompositingModeSourceOver);
}

SurfaceCanvas::~SurfaceCanvas() { g_.ResetClip(); }

std::unique_ptr<Gdiplus::StringFormat> SurfaceCanvas::TextFormat(bool singleLine, bool endEllipsis, HorAlign h,
                                                                  VerAlign v) {
  // Measuring uses the same format as drawing, so a text measured to fit
  // its automatic width is drawn without being cut.
  INT flags = Gdiplus::StringFormatFlagsNoClip | Gdiplus::StringFormatFlagsMeasureTrailingSpaces;
  if (singleLine) flags |= Gdiplus::StringFormatFlagsNoWrap;
  // No tab stops are set: Wine's GDI+ corrupts its heap when a format with
  // tab stops is used, and no label of the skin holds a tab.
  auto f = std::make_unique<Gdiplus::StringFormat>(flags);
  f->SetTrimming(endEllipsis ? Gdiplus::StringTrimmingEllipsisCharacter : Gdiplus::StringTrimmingNone);
  f->SetAlignment(h == HorAlign::kCenter  ? Gdiplus::StringAlignmentCenter
                  : h == HorAlign::kRight ? Gdiplus::StringAlignmentFar
                                          : Gdiplus::StringAlignmentNear);
  f->SetLineAlignment(v == VerAlign::kCenter   ? Gdiplus::StringAlignmentCenter
                      : v == VerAlign::kBottom ? Gdiplus::StringAlignmentFar
                                               : Gdiplus::StringAlignmentNear);
  return f;
}

void SurfaceCanvas::SetClip(const UiRect& clip) {
  clip_ = clip;
  g_.SetClip(ToRect(clip), Gdiplus::CombineModeReplace);
}

void SurfaceCanvas::FillRect(const UiRect& r, uint32_t argb, const UiSize& round) {
  if ((argb >> 24) == 0) return;
  Gdiplus::SolidBrush brush(ToColor(argb));
  if (HasRound(round)) {
    Gdiplus::GraphicsPath path;
    AddRoundRect(path, Gdiplus::RectF(static_cast<float>(r.left), static_cast<float>(r.top),
                                      static_cast<float>(r.Width()), static_cast<float>(r.Height())),
                 static_cast<float>(round.cx), static_cast<float>(round.cy));
    g_.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    g_.FillPath(&brush, &path);
    g_.SetSmoothingMode(Gdiplus::SmoothingModeNone);
  } else {
    g_.FillRectangle(&brush, ToRect(r));
  }
}

void SurfaceCanvas::DrawBorder(const UiRect& r, const UiRect& w, uint32_t argb, const UiSize& round) {
  if ((argb >> 24) == 0 || (w.left <= 0 && w.top <= 0 && w.right <= 0 && w.bottom <= 0)) return;
  if (w.left == w.top && w.left == w.right && w.left == w.bottom) {
    const float pw = static_cast<float>(w.left);
    Gdiplus::Pen pen(ToColor(argb), pw);
    // The pen is centred on the path: inset it by half its width so the
    // border lies inside the control.
    Gdiplus::RectF inner(r.left + pw / 2, r.top + pw / 2, r.Width() - pw, r.Height() - pw);
    if (HasRound(round)) {
      Gdiplus::GraphicsPath path;
      AddRoundRect(path, inner, static_cast<float>(round.cx), static_cast<float>(round.cy));
      g_.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
      g_.DrawPath(&pen, &path);
      g_.SetSmoothingMode(Gdiplus::SmoothingModeNone);
    } else {
      g_.DrawRectangle(&pen, inner);
    }
    return;
  }
  Gdiplus::SolidBrush brush(ToColor(argb));
  if (w.left > 0) g_.FillRectangle(&brush, r.left, r.top, w.left, r.Height());
  if (w.top > 0) g_.FillRectangle(&brush, r.left, r.top, r.Width(), w.top);
  if (w.right > 0) g_.FillRectangle(&brush, r.right - w.right, r.top, w.right, r.Height());
  if (w.bottom > 0) g_.FillRectangle(&brush, r.left, r.bottom - w.bottom, r.Width(), w.bottom);
}

void SurfaceCanvas::DrawImage(const ImageString& image, const UiRect& rect, int alpha) {
  if (image.empty() || !images_) return;
  std::shared_ptr<SkinImage> skin = images_(image.file);
  if (!skin || !skin->bitmap()) return;
  const int fade = std::clamp(image.fade, 0, 255) * std::clamp(alpha, 0, 255) / 255;
  if (fade <= 0) return;
  const UiRect source = ImageSourceRect(image, skin->size());
  const UiRect dest = ImageDestRect(image, rect);
  Gdiplus::ImageAttributes attributes;
  if (fade < 255) {
    Gdiplus::ColorMatrix m = {{{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0},
                               {0, 0, 0, static_cast<Gdiplus::REAL>(fade) / 255, 0}, {0, 0, 0, 0, 1}}};
    attributes.SetColorMatrix(&m);
  }
  for (const ImagePiece& p : SliceImage(source, dest, image.corner, image.xtiled, image.ytiled)) {
    g_.DrawImage(skin->bitmap(), ToRect(p.dest), p.source.left, p.source.top, p.source.Width(), p.source.Height(),
                 Gdiplus::UnitPixel, fade < 255 ? &attributes : nullptr);
  }
}

void SurfaceCanvas::DrawText(std::string_view text, const UiRect& area, const TextStyle& style) {
  Gdiplus::Font* font = FontCache::Get(style.font);
  // GDI+ keeps a sixth of the font size free on either side of the text
  // (the typographic format that would not is unusable with mingw's
  // headers). The skin's sizes are made for text without that margin:
  // "<返回" fills the 40 pixels of its button. So the layout area grows by
  // the margin on both sides, and the text itself lands where it would
  // without it.
  const float margin = font ? font->GetSize() / 6.0f : 0.0f;
  const Gdiplus::RectF layout(static_cast<float>(area.left) - margin, static_cast<float>(area.top),
                              static_cast<float>(area.Width()) + 2 * margin, static_cast<float>(area.Height()));
  const std::wstring wide = Utf8ToUtf16(text);
  auto format = TextFormat(style.singleLine, style.endEllipsis, style.horAlign, style.verAlign);
  Gdiplus::SolidBrush brush(ToColor(style.argb));
  g_.DrawString(wide.c_str(), static_cast<INT>(wide.size()), font, layout, format.get(), &brush);
}

HDC SurfaceCanvas::BeginGdi() {
  if (!surface_) return nullptr;
  // GDI writes the same pixels: what GDI+ drew so far must be there before
  // GDI draws over it.
  g_.Flush(Gdiplus::FlushIntentionSync);
  return surface_->dc();
}

void SurfaceCanvas::MakeOpaque(const UiRect& r) {
  if (surface_) surface_->MakeOpaque(RECT{r.left, r.top, r.right, r.bottom});
}

}  // namespace ui
