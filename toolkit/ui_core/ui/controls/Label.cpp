/*
 * Label holds a text, a font, four state colours and a text padding, all set from markup through
 * SetAttribute, and each attribute it accepts invalidates the control. Layout calls
 * MeasureContent, which narrows the available width by the padding and then adds the padding back
 * around the size the delegate measures. Painting picks a colour for the visual state, fading hot
 * over normal by hotAlpha(), and draws the text in the control's rectangle less the padding.
 */
#include "ui/controls/Label.h"

#include <algorithm>
#include <climits>

#include "ui/paint/Canvas.h"

namespace ui {

Label::Label(const StyleScope* scope) : Control(scope) {
  // Auto in both dimensions lets the box layout size the label from its measured text.
  SetWidth(Length::Auto());
  SetHeight(Length::Auto());
  // Every text control starts with the skin's default text colours, so these
  // two names must exist in the colour table.
  textColors_[static_cast<int>(ControlState::kNormal)] = ResolveColor("textdefaultcolor");
  textColors_[static_cast<int>(ControlState::kDisabled)] = ResolveColor("textdefaultdisablecolor");
}

// Later words override earlier ones: "left center" ends as center/top, because "center" sets only
// the horizontal part.
void Label::SetTextAlign(std::string_view words) {
  auto has = [words](std::string_view w) { return words.find(w) != std::string_view::npos; };
  if (has("left")) {
    textHorAlign_ = HorAlign::kLeft;
    textVerAlign_ = VerAlign::kTop;
  }
  if (has("right")) {
    textHorAlign_ = HorAlign::kRight;
    textVerAlign_ = VerAlign::kTop;
  }
  if (has("top")) textVerAlign_ = VerAlign::kTop;
  // "vcenter" also contains "center", so it is tested first, and the else keeps it from being read
  // a second time.
  if (has("vcenter")) {
    textHorAlign_ = HorAlign::kCenter;
    textVerAlign_ = VerAlign::kCenter;
  } else if (has("center")) {
    textHorAlign_ = HorAlign::kCenter;
  }
  if (has("bottom")) textVerAlign_ = VerAlign::kBottom;
}

bool Label::HasHotLook() const {
  // A hot text colour of 0 counts as unset, so only a non-zero one gives a hot look.
  return Control::HasHotLook() || textColor(ControlState::kHot) != 0;
}

UiSize Label::MeasureTextWithPadding(const LayoutDelegate& delegate, bool singleLine, int maxWidth) const {
  // The sums are taken in long long and clamped into int, so large padding saturates at the int
  // limits.
  auto clampToInt = [](long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); };
  const UiSize text = delegate.measureText(text_, font_, singleLine, maxWidth);
  return UiSize{clampToInt(static_cast<long long>(text.cx) + textPadding_.left + textPadding_.right),
                clampToInt(static_cast<long long>(text.cy) + textPadding_.top + textPadding_.bottom)};
}

UiSize Label::MeasureContent(const LayoutDelegate& delegate, int availableWidth) const {
  if (text_.empty() || !delegate.measureText) return UiSize{};
  // A negative width means no limit and gives 0, which the delegate reads as no wrapping. For
  // example, width 200 with padding 10 on each side wraps at 180.
  const int maxWidth = availableWidth >= 0 ? std::max(0, availableWidth - textPadding_.left - textPadding_.right) : 0;
  return MeasureTextWithPadding(delegate, singleLine_, maxWidth);
}

void Label::PaintContent(Canvas& canvas) {
  if (text_.empty()) return;
  const ControlState state = VisualState();
  auto color = [this](ControlState s) { return textColor(s); };
  auto colorSet = [](uint32_t v) { return v != 0; };
  uint32_t argb;
  // Pushed and disabled use the fallback chain. Normal and hot fade from the normal colour to the
  // hot one (normal again when hot is unset), so a hover shows its fade.
  if (state == ControlState::kPushed || state == ControlState::kDisabled) {
    argb = ResolveStateLook<uint32_t>(state, color, colorSet);
  } else {
    const uint32_t normal = textColor(ControlState::kNormal);
    const uint32_t hot = colorSet(textColor(ControlState::kHot)) ? textColor(ControlState::kHot) : normal;
    argb = BlendArgb(normal, hot, hotAlpha());
  }
  // A zero alpha byte draws nothing, and this includes an unset colour of 0.
  if ((argb >> 24) == 0) return;
  const UiRect& r = rect();
  const UiRect& pad = textPadding_;
  const int left = r.left + pad.left;
  const int top = r.top + pad.top;
  // Padding wider than the control collapses the area to zero size at its padded corner instead of
  // inverting it.
  const UiRect area{left, top, left + std::max(0, r.Width() - pad.left - pad.right),
                    top + std::max(0, r.Height() - pad.top - pad.bottom)};
  canvas.DrawText(text_, area, TextStyle{font_, argb, singleLine_, endEllipsis_, textHorAlign_, textVerAlign_});
}

bool Label::SetAttribute(std::string_view name, std::string_view value) {
  static constexpr std::string_view kColorNames[4] = {"normaltextcolor", "hottextcolor", "pushedtextcolor",
                                                      "disabledtextcolor"};
  if (name == "text") text_.assign(value);
  else if (name == "font") font_.assign(value);
  else if (name == "textpadding") textPadding_ = ParseRect(value);
  else if (name == "align") SetTextAlign(value);
  else if (name == "singleline") singleLine_ = ParseBool(value);
  else if (name == "endellipsis") endEllipsis_ = ParseBool(value);
  else {
    // The index of a name is its ControlState: normal 0, hot 1, pushed 2, disabled 3.
    for (int i = 0; i < 4; ++i) {
      if (name == kColorNames[i]) {
        textColors_[i] = ResolveColor(value);
        Invalidate();
        return true;
      }
    }
    // Other names go to Control, whose answer is returned without invalidating here.
    return Control::SetAttribute(name, value);
  }
  Invalidate();
  return true;
}

}  // namespace ui
