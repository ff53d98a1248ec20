/*
 * ScrollBar keeps per-state thumb and background images read by SetAttribute, plus static geometry
 * that works from a track rectangle and ScrollMetrics alone. ThumbRect sizes and places the thumb,
 * PosForThumbTop inverts it for dragging, and PartAt hit-tests a y against it. All three derive
 * from ThumbRect, so they agree on where the thumb is.
 */
#include "ui/controls/ScrollBar.h"

#include <algorithm>

namespace ui {

ScrollBar::ScrollBar(const StyleScope* scope) : Control(scope) {}

bool ScrollBar::SetAttribute(std::string_view name, std::string_view value) {
  static constexpr std::string_view kThumb[4] = {"thumbnormalimage", "thumbhotimage", "thumbpushedimage",
                                                 "thumbdisabledimage"};
  static constexpr std::string_view kBk[4] = {"bknormalimage", "bkhotimage", "bkpushedimage", "bkdisabledimage"};
  for (int i = 0; i < 4; ++i) {
    if (name == kThumb[i]) {
      thumbImages_[i] = ParseImageString(value);
      return true;
    }
    if (name == kBk[i]) {
      bkImages_[i] = ParseImageString(value);
      return true;
    }
  }
  // These names are consumed with no effect, so they never reach Control.
  if (name == "showbutton1" || name == "showbutton2" || name == "fadealpha") return true;
  return Control::SetAttribute(name, value);
}

// Min 0, max 999 and page 100 give 900.
int ScrollBar::MaxPos(const ScrollMetrics& m) { return std::max(m.min, m.max - m.page + 1); }

UiRect ScrollBar::ThumbRect(const UiRect& track, const ScrollMetrics& m) {
  // When nothing scrolls, the thumb is empty at the track's top.
  if (!Scrollable(m) || track.Height() <= 0) return UiRect{track.left, track.top, track.right, track.top};
  const long long content = static_cast<long long>(m.max) - m.min + 1;
  const int trackLength = track.Height();
  // With a 200-pixel track and min 0, max 999, page 100, a content of 1000 gives a length of 20.
  // The travel of 180 over a range of 900 then puts pos 450 at 90 pixels down.
  int length = static_cast<int>(trackLength * static_cast<long long>(std::max(m.page, 0)) / content);
  length = std::min(trackLength, std::max(length, std::min(kMinThumb, trackLength)));
  const int travel = trackLength - length;
  const int range = MaxPos(m) - m.min;
  const int pos = std::clamp(m.pos, m.min, MaxPos(m)) - m.min;
  // Rounded to the nearest pixel, so the thumb reaches the track's end
  // exactly at the last position.
  const int top = track.top + static_cast<int>((static_cast<long long>(travel) * pos + range / 2) / range);
  return UiRect{track.left, top, track.right, top + length};
}

int ScrollBar::PosForThumbTop(const UiRect& track, const ScrollMetrics& m, int thumbTop) {
  if (!Scrollable(m)) return m.min;
  const UiRect thumb = ThumbRect(track, m);
  const int travel = track.Height() - thumb.Height();
  // A thumb that fills the track leaves nothing to drag.
  if (travel <= 0) return m.min;
  const int offset = std::clamp(thumbTop - track.top, 0, travel);
  const int range = MaxPos(m) - m.min;
  // The result is rounded to nearest: a thumb top 90 pixels down in the example above maps back to
  // 450.
  return m.min + static_cast<int>((static_cast<long long>(offset) * range + travel / 2) / travel);
}

ScrollBarPart ScrollBar::PartAt(const UiRect& track, const ScrollMetrics& m, int y) {
  // A point outside the track, or on a bar with nothing to scroll, hits nothing.
  if (!Scrollable(m) || y < track.top || y >= track.bottom) return ScrollBarPart::kNone;
  const UiRect thumb = ThumbRect(track, m);
  if (y < thumb.top) return ScrollBarPart::kPageUp;
  if (y >= thumb.bottom) return ScrollBarPart::kPageDown;
  return ScrollBarPart::kThumb;
}

}  // namespace ui
