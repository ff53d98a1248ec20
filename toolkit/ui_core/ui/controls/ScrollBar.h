// A vertical scroll bar drawn by the toolkit beside a scrolled view: a track
// (background images) with a thumb whose length shows how much of the content
// is in view. It takes its look from the skin's "vscrollbar" class (width,
// thumb and background images per state); it has no arrow buttons.
//
// The bar is not part of a control tree: the view that owns it places it
// (SetRect) and asks it for the geometry of a drag. The geometry functions
// are pure, so they are tested without a window.
#pragma once

#include "ui/controls/Control.h"

namespace ui {

// A view's vertical scroll state in pixels: the content spans min..max (both
// included, as a Win32 scroll range), `page` pixels of it are visible from
// `pos` on.
struct ScrollMetrics {
  int min = 0;
  int max = 0;
  int page = 0;
  int pos = 0;

  bool operator==(const ScrollMetrics& o) const {
    return min == o.min && max == o.max && page == o.page && pos == o.pos;
  }
};

enum class ScrollBarPart { kNone, kPageUp, kThumb, kPageDown };

class ScrollBar : public Control {
 public:
  // Shorter thumbs would be hard to catch; the skin's thumb images need two
  // 8-pixel corners.
  static constexpr int kMinThumb = 16;

  explicit ScrollBar(const StyleScope* scope);

  const char* TypeName() const override { return "ScrollBar"; }
  // Adds the thumb images (thumbnormalimage, thumbhotimage,
  // thumbpushedimage), the background images (bknormalimage, bkhotimage,
  // bkpushedimage) and the settings showbutton1, showbutton2 and fadealpha,
  // which are accepted and ignored: the bar has no buttons and changes its
  // look at once.
  bool SetAttribute(std::string_view name, std::string_view value) override;

  const ImageString& thumbImage(ControlState s) const { return thumbImages_[static_cast<int>(s)]; }
  const ImageString& bkImageFor(ControlState s) const { return bkImages_[static_cast<int>(s)]; }
  // The bar's width from its class; 0 when none is set.
  int FixedWidth() const { return width().IsFixed() ? width().pixels : 0; }

  // The farthest position: max - page + 1 (not below min).
  static int MaxPos(const ScrollMetrics& m);
  // Whether there is anything to scroll: a page is shown and the content is
  // longer than it.
  static bool Scrollable(const ScrollMetrics& m) { return m.page > 0 && MaxPos(m) > m.min; }
  // The thumb inside `track` for the state `m`: as long as the page's share
  // of the content (at least kMinThumb, at most the track), placed by the
  // position's share of the scrollable range. Empty when nothing scrolls.
  static UiRect ThumbRect(const UiRect& track, const ScrollMetrics& m);
  // The position that puts the thumb's top at `thumbTop` (clamped to the
  // range): the inverse of ThumbRect.
  static int PosForThumbTop(const UiRect& track, const ScrollMetrics& m, int thumbTop);
  // Which part of the bar lies under `y` (a point inside the track).
  static ScrollBarPart PartAt(const UiRect& track, const ScrollMetrics& m, int y);

 private:
  std::array<ImageString, 4> thumbImages_;
  std::array<ImageString, 4> bkImages_;
};

}  // namespace ui
