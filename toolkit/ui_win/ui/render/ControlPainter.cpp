#include "ui/render/ControlPainter.h"

#include <windows.h>
#include <gdiplus.h>

#include <algorithm>

#include "ui/controls/Box.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/Label.h"
#include "ui/controls/Progress.h"
#include "ui/paint/ImageGeometry.h"
#include "ui/render/FontCache.h"
#include "ui/render/ImageCache.h"
#include "ui/richedit/RichEdit.h"
#include "ui/text/TextUtf16.h"

namespace ui {

namespace {

UiRect Intersect(const UiRect& a, const UiRect& b) {
  UiRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

Gdiplus::Rect ToRect(const UiRect& r) { return Gdiplus::Rect(r.left, r.top, r.Width(), r.Height()); }

Gdiplus::Color ToColor(uint32_t argb) { return Gdiplus::Color(static_cast<Gdiplus::ARGB>(argb)); }

uint32_t ScaleAlpha(uint32_t argb, int alpha) {
  uint32_t a = ((argb >> 24) * static_cast<uint32_t>(alpha) + 127) / 255;
  return (a << 24) | (argb & 0x00FFFFFFu);
}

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

bool HasRound(const Control& c) { return c.borderRound().cx > 0 && c.borderRound().cy > 0; }

}  // namespace

uint32_t BlendArgb(uint32_t from, uint32_t to, int alpha) {
  if (alpha <= 0) return from;
  if (alpha >= 255) return to;
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int a = static_cast<int>((from >> shift) & 0xFF);
    const int b = static_cast<int>((to >> shift) & 0xFF);
    out |= static_cast<uint32_t>(a + (b - a) * alpha / 255) << shift;
  }
  return out;
}

ControlPainter::ControlPainter(ImageSource images, RichEditPaint richEdit)
    : images_(std::move(images)), richEdit_(std::move(richEdit)) {}

std::unique_ptr<Gdiplus::StringFormat> ControlPainter::TextFormat(bool singleLine, bool endEllipsis, HorAlign h,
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

void ControlPainter::Paint(Gdiplus::Graphics& g, Control& root) const {
  g.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
  g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
  g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
  g.SetCompositingMode(Gdiplus::CompositingModeSourceOver);
  PaintControl(g, root, root.rect());
  g.ResetClip();
}

void ControlPainter::FillRect(Gdiplus::Graphics& g, const Control& c, uint32_t argb) const {
  if ((argb >> 24) == 0) return;
  Gdiplus::SolidBrush brush(ToColor(argb));
  const UiRect& r = c.rect();
  if (HasRound(c)) {
    Gdiplus::GraphicsPath path;
    AddRoundRect(path, Gdiplus::RectF(static_cast<float>(r.left), static_cast<float>(r.top),
                                      static_cast<float>(r.Width()), static_cast<float>(r.Height())),
                 static_cast<float>(c.borderRound().cx), static_cast<float>(c.borderRound().cy));
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    g.FillPath(&brush, &path);
    g.SetSmoothingMode(Gdiplus::SmoothingModeNone);
  } else {
    g.FillRectangle(&brush, ToRect(r));
  }
}

void ControlPainter::PaintControl(Gdiplus::Graphics& g, Control& c, const UiRect& parentClip) const {
  if (!c.visible()) return;
  const UiRect clip = Intersect(c.rect(), parentClip);
  if (clip.Width() <= 0 || clip.Height() <= 0) return;
  g.SetClip(ToRect(clip), Gdiplus::CombineModeReplace);

  FillRect(g, c, c.bkColor());
  DrawImage(g, c.bkImage(), c.rect());

  // State colour: the normal layer with the hot one over it while fading;
  // pushed and disabled are drawn as they are.
  const ControlState state = c.enabled() ? c.state() : ControlState::kDisabled;
  auto color = [&c](ControlState s) { return c.stateColor(s); };
  auto colorSet = [](uint32_t v) { return v != 0; };
  if (state == ControlState::kPushed || state == ControlState::kDisabled) {
    FillRect(g, c, ResolveStateLook<uint32_t>(state, color, colorSet));
  } else {
    FillRect(g, c, c.stateColor(ControlState::kNormal));
    if (c.hotAlpha() > 0 && colorSet(c.stateColor(ControlState::kHot))) {
      FillRect(g, c, ScaleAlpha(c.stateColor(ControlState::kHot), c.hotAlpha()));
    }
  }
  PaintStateImages(g, c);

  if (auto* progress = dynamic_cast<Progress*>(&c)) {
    const UiRect& r = c.rect();
    UiRect fill = r;
    if (progress->horizontal()) fill.right = r.left + progress->FilledLength(r.Width());
    else fill.top = r.bottom - progress->FilledLength(r.Height());
    if (fill.Width() > 0 && fill.Height() > 0) {
      if ((progress->progressColor() >> 24) != 0) {
        Gdiplus::SolidBrush brush(ToColor(progress->progressColor()));
        g.FillRectangle(&brush, ToRect(fill));
      }
      DrawImage(g, progress->progressImage(), fill);
    }
  }
  if (auto* box = dynamic_cast<RichEdit*>(&c)) {
    if (richEdit_) richEdit_(*box, g, clip);
    g.SetClip(ToRect(clip), Gdiplus::CombineModeReplace);
  }
  if (auto* label = dynamic_cast<Label*>(&c)) PaintText(g, *label);
  PaintBorder(g, c);

  if (auto* box = dynamic_cast<Box*>(&c)) {
    for (size_t i = 0; i < box->ChildCount(); ++i) PaintControl(g, *box->ChildAt(i), clip);
  }
}

void ControlPainter::PaintStateImages(Gdiplus::Graphics& g, Control& c) const {
  const ControlState state = c.enabled() ? c.state() : ControlState::kDisabled;
  auto* check = dynamic_cast<CheckBox*>(&c);
  const bool selected = check && check->selected();
  // A selected check box draws its selected images in place of the others.
  auto image = [&](ControlState s) -> const ImageString& {
    return selected ? check->selectedImage(s) : c.stateImage(s);
  };
  auto imageSet = [](const ImageString& i) { return !i.empty(); };
  // A check box is wider than its box when it shows its text beside it; an
  // image without a dest then keeps its source size at the left instead of
  // being stretched under the text.
  auto area = [&](const ImageString& i) {
    const UiRect& r = c.rect();
    if (!check || i.dest || !i.source) return r;
    return UiRect{r.left, r.top, std::min(r.right, r.left + i.source->Width()),
                  std::min(r.bottom, r.top + i.source->Height())};
  };
  if (state == ControlState::kPushed || state == ControlState::kDisabled) {
    const ImageString& look = ResolveStateLook<const ImageString&>(state, image, imageSet);
    DrawImage(g, look, area(look));
    return;
  }
  DrawImage(g, image(ControlState::kNormal), area(image(ControlState::kNormal)));
  if (c.hotAlpha() > 0 && imageSet(image(ControlState::kHot))) {
    DrawImage(g, image(ControlState::kHot), area(image(ControlState::kHot)), c.hotAlpha());
  }
}

void ControlPainter::PaintText(Gdiplus::Graphics& g, Label& label) const {
  if (label.text().empty()) return;
  const ControlState state = label.enabled() ? label.state() : ControlState::kDisabled;
  auto color = [&label](ControlState s) { return label.textColor(s); };
  auto colorSet = [](uint32_t v) { return v != 0; };
  uint32_t argb;
  if (state == ControlState::kPushed || state == ControlState::kDisabled) {
    argb = ResolveStateLook<uint32_t>(state, color, colorSet);
  } else {
    const uint32_t normal = label.textColor(ControlState::kNormal);
    const uint32_t hot = colorSet(label.textColor(ControlState::kHot)) ? label.textColor(ControlState::kHot) : normal;
    argb = BlendArgb(normal, hot, label.hotAlpha());
  }
  if ((argb >> 24) == 0) return;

  const UiRect& r = label.rect();
  const UiRect& pad = label.textPadding();
  Gdiplus::Font* font = FontCache::Get(label.font());
  // GDI+ keeps a sixth of the font size free on either side of the text
  // (the typographic format that would not is unusable with mingw's
  // headers). The skin's sizes are made for text without that margin:
  // "<返回" fills the 40 pixels of its button. So the layout area grows by
  // the margin on both sides, and the text itself lands where it would
  // without it.
  const float margin = font ? font->GetSize() / 6.0f : 0.0f;
  const Gdiplus::RectF area(static_cast<float>(r.left + pad.left) - margin, static_cast<float>(r.top + pad.top),
                            static_cast<float>(std::max(0, r.Width() - pad.left - pad.right)) + 2 * margin,
                            static_cast<float>(std::max(0, r.Height() - pad.top - pad.bottom)));
  const std::wstring text = Utf8ToUtf16(label.text());
  auto format = TextFormat(label.singleLine(), label.endEllipsis(), label.textHorAlign(), label.textVerAlign());
  Gdiplus::SolidBrush brush(ToColor(argb));
  g.DrawString(text.c_str(), static_cast<INT>(text.size()), font, area, format.get(), &brush);
}

void ControlPainter::PaintBorder(Gdiplus::Graphics& g, Control& c) const {
  const uint32_t argb = c.borderColor();
  const UiRect& w = c.borderSize();
  if ((argb >> 24) == 0 || (w.left <= 0 && w.top <= 0 && w.right <= 0 && w.bottom <= 0)) return;
  const UiRect& r = c.rect();
  if (w.left == w.top && w.left == w.right && w.left == w.bottom) {
    const float pw = static_cast<float>(w.left);
    Gdiplus::Pen pen(ToColor(argb), pw);
    // The pen is centred on the path: inset it by half its width so the
    // border lies inside the control.
    Gdiplus::RectF inner(r.left + pw / 2, r.top + pw / 2, r.Width() - pw, r.Height() - pw);
    if (HasRound(c)) {
      Gdiplus::GraphicsPath path;
      AddRoundRect(path, inner, static_cast<float>(c.borderRound().cx), static_cast<float>(c.borderRound().cy));
      g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
      g.DrawPath(&pen, &path);
      g.SetSmoothingMode(Gdiplus::SmoothingModeNone);
    } else {
      g.DrawRectangle(&pen, inner);
    }
    return;
  }
  Gdiplus::SolidBrush brush(ToColor(argb));
  if (w.left > 0) g.FillRectangle(&brush, r.left, r.top, w.left, r.Height());
  if (w.top > 0) g.FillRectangle(&brush, r.left, r.top, r.Width(), w.top);
  if (w.right > 0) g.FillRectangle(&brush, r.right - w.right, r.top, w.right, r.Height());
  if (w.bottom > 0) g.FillRectangle(&brush, r.left, r.bottom - w.bottom, r.Width(), w.bottom);
}

void ControlPainter::DrawImage(Gdiplus::Graphics& g, const ImageString& image, const UiRect& rect, int alpha) const {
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
    g.DrawImage(skin->bitmap(), ToRect(p.dest), p.source.left, p.source.top, p.source.Width(), p.source.Height(),
                Gdiplus::UnitPixel, fade < 255 ? &attributes : nullptr);
  }
}

}  // namespace ui
