/*
 * Implements the base control. Attributes in layout-file syntax set its fields, and each accepted
 * one ends in Invalidate, which climbs parent_ to the topmost box and calls the receiver installed
 * there only when every control on the way is visible. A "class" attribute expands through the
 * StyleScope into further SetAttribute calls. Paint stacks background, state colour, state images,
 * the subclass's content and border, blending normal and hot by hotAlpha_. Clicks bubble up the
 * same parent chain, and host() is found on the same topmost box.
 */
#include "ui/controls/Control.h"

#include <string>

#include "ui/controls/Box.h"
#include "ui/controls/ControlHost.h"
#include "ui/controls/StyleScope.h"
#include "ui/paint/Canvas.h"

namespace ui {

namespace {

// The focus mark's colours, by their names in the skin: its accent colour
// outside, white inside, so the mark shows on light and dark pictures.
constexpr const char* kFocusMarkColor = "textBlack2";
constexpr const char* kFocusMarkInner = "white";

// Classes may name classes; a class that (directly or not) names itself must
// not recurse without end.
constexpr int kMaxClassDepth = 8;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

Control::Control(const StyleScope* scope) : scope_(scope) {}

Control::~Control() = default;

uint32_t Control::ResolveColor(std::string_view name) const {
  return scope_ ? scope_->Color(std::string(name)) : 0;
}

void Control::ApplyAttributeList(const AttributeList& list) {
  for (const XmlAttribute& a : list) SetAttribute(a.name, a.value);
}

bool Control::ApplyClass(std::string_view names) {
  // A class list may name "class" again, so ApplyClass → ApplyAttributeList → SetAttribute →
  // ApplyClass can recurse; past kMaxClassDepth nested levels further names are silently ignored.
  // Without a scope no name can be looked up.
  if (!scope_ || classDepth_ >= kMaxClassDepth) return true;
  ++classDepth_;
  size_t pos = 0;
  // Splits on blanks, so "a  b\t" yields "a" and "b"; runs of blanks give no empty name, and
  // unknown names are skipped.
  while (pos < names.size()) {
    while (pos < names.size() && IsBlank(names[pos])) ++pos;
    size_t end = pos;
    while (end < names.size() && !IsBlank(names[end])) ++end;
    if (end > pos) {
      if (const AttributeList* list = scope_->FindClass(std::string(names.substr(pos, end - pos)))) {
        ApplyAttributeList(*list);
      }
    }
    pos = end;
  }
  --classDepth_;
  return true;
}

bool Control::SetAttribute(std::string_view name, std::string_view value) {
  static constexpr std::string_view kStateNames[4] = {"normal", "hot", "pushed", "disabled"};
  // Returns before the Invalidate below; each attribute the class applies has already invalidated
  // on its own.
  if (name == "class") return ApplyClass(value);
  if (name == "name") name_.assign(value);
  else if (name == "width") width_ = ParseLength(value);
  else if (name == "height") height_ = ParseLength(value);
  else if (name == "minwidth") minWidth_ = ParseInt(value);
  else if (name == "maxwidth") maxWidth_ = ParseInt(value);
  else if (name == "minheight") minHeight_ = ParseInt(value);
  else if (name == "maxheight") maxHeight_ = ParseInt(value);
  else if (name == "margin") margin_ = ParseRect(value);
  else if (name == "halign") {
    if (value == "left") halign_ = HorAlign::kLeft;
    else if (value == "center") halign_ = HorAlign::kCenter;
    else if (value == "right") halign_ = HorAlign::kRight;
  } else if (name == "valign") {
    if (value == "top") valign_ = VerAlign::kTop;
    else if (value == "center") valign_ = VerAlign::kCenter;
    else if (value == "bottom") valign_ = VerAlign::kBottom;
  } else if (name == "visible") visible_ = ParseBool(value);
  else if (name == "mouse") mouseEnabled_ = ParseBool(value);
  else if (name == "cursortype") {
    if (value == "arrow") cursor_ = CursorType::kArrow;
    else if (value == "hand") cursor_ = CursorType::kHand;
    else if (value == "ibeam") cursor_ = CursorType::kIBeam;
  } else if (name == "tooltiptext") tooltip_.assign(value);
  else if (name == "bkcolor") bkColor_ = ResolveColor(value);
  else if (name == "bkimage") bkImage_ = ParseImageString(value);
  else if (name == "bordersize") {
    // One number is the same width on every side; a list gives each side.
    if (value.find(',') == std::string_view::npos) {
      int w = ParseInt(value);
      borderSize_ = UiRect{w, w, w, w};
    } else {
      borderSize_ = ParseRect(value);
    }
  } else if (name == "bordercolor") borderColor_ = ResolveColor(value);
  else if (name == "borderround") borderRound_ = ParseSize(value);
  else if (name == "enabled") enabled_ = ParseBool(value);
  else {
    // Attributes made of a state name and a five-letter suffix: "hotimage" has "hot" (3 letters)
    // and a total length of 8, so the suffix is "image" and it fills stateImages_[1]. The index
    // follows the order normal, hot, pushed, disabled that stateImage() uses.
    for (int i = 0; i < 4; ++i) {
      const std::string_view s = kStateNames[i];
      if (name.size() == s.size() + 5 && name.substr(0, s.size()) == s) {
        std::string_view suffix = name.substr(s.size());
        if (suffix == "image") {
          stateImages_[i] = ParseImageString(value);
          Invalidate();
          return true;
        }
        if (suffix == "color") {
          stateColors_[i] = ResolveColor(value);
          Invalidate();
          return true;
        }
      }
    }
    // Unknown names change nothing and ask for no picture.
    return false;
  }
  Invalidate();
  return true;
}

void Control::SetState(ControlState s) {
  if (state_ == s) return;
  state_ = s;
  Invalidate();
}

void Control::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Invalidate();
}

void Control::SetHotAlpha(int alpha) {
  // Clamps first, so SetHotAlpha(300) stores 255, and a repeat of the stored value triggers no
  // redraw.
  alpha = alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha);
  if (hotAlpha_ == alpha) return;
  hotAlpha_ = alpha;
  Invalidate();
}

bool Control::HasHotLook() const {
  return !stateImage(ControlState::kHot).empty() || stateColor(ControlState::kHot) != 0;
}

bool Control::FireClick() {
  const EventArgs args{this, name_};
  // Bubbles from the control through each ancestor; every handler gets this control's name, not
  // the ancestor's. Null handlers are skipped.
  for (const Control* c = this; c; c = c->parent_) {
    // A copy: a handler may attach further handlers while it runs.
    const std::vector<EventCallback> handlers = c->clickHandlers_;
    for (const EventCallback& handler : handlers) {
      if (handler && !handler(args)) return false;
    }
  }
  return true;
}

std::string Control::AccessibleName() const {
  // The order is an explicit name, then the subclass's shown text, then the tooltip; empty when
  // none is set.
  if (!accessibleName_.empty()) return accessibleName_;
  std::string text = AccessibleText();
  return text.empty() ? tooltip_ : text;
}

void Control::NotifyAccessible(AccessibleEvent event) const {
  for (const Control* c = this; c; c = c->parent_) {
    // Any hidden control on the chain up to the root suppresses the event.
    if (!c->visible_) return;
  }
  if (ControlHost* h = host()) h->OnAccessibleEvent(*this, event);
}

UiRect Control::FocusMarkRect() const {
  // Grows the rectangle by the gap on every side: {10,10,50,30} gives {7,7,53,33}.
  return UiRect{rect_.left - kFocusMarkGap, rect_.top - kFocusMarkGap, rect_.right + kFocusMarkGap,
                rect_.bottom + kFocusMarkGap};
}

void Control::PaintFocusMark(Canvas& canvas) const {
  const UiRect outer = FocusMarkRect();
  canvas.DrawBorder(outer, UiRect{2, 2, 2, 2}, ResolveColor(kFocusMarkColor), UiSize{3, 3});
  // The 2-pixel ring and this 1-pixel line, inset by 2, together fill the 3-pixel gap: with the
  // example above the inner line runs from 9 to 10, where the control's own rectangle begins.
  const UiRect inner{outer.left + 2, outer.top + 2, outer.right - 2, outer.bottom - 2};
  canvas.DrawBorder(inner, UiRect{1, 1, 1, 1}, ResolveColor(kFocusMarkInner), UiSize{});
}

void Control::Invalidate() const {
  // A change inside a hidden page or control shows nowhere: no new picture.
  // It is drawn as it then is once it is shown, which invalidates.
  const Control* top = this;
  for (;;) {
    if (!top->visible_) return;
    if (!top->parent_) break;
    top = top->parent_;
  }
  // Only the topmost box holds the receiver; a tree without one ignores the request.
  if (top->invalidate_) top->invalidate_();
}

void Control::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  // Hidden, it no longer counts as shown itself; its parent's picture
  // changes either way.
  if (parent_) {
    parent_->Invalidate();
    parent_->NotifyAccessible(AccessibleEvent::kLayoutChange);
  } else if (invalidate_) {
    invalidate_();
  }
}

void Control::FadeHot(int target) {
  // Without a host the alpha jumps straight to the target.
  if (ControlHost* h = host()) h->FadeHot(*this, target);
  else SetHotAlpha(target);
}

ControlHost* Control::host() const {
  const Control* top = this;
  while (top->parent_) top = top->parent_;
  return top->host_;
}

UiSize Control::MeasureContent(const LayoutDelegate&, int) const { return UiSize{}; }

UiSize Control::MeasureFramed(const LayoutDelegate&, UiSize frame) const { return frame; }

void Control::Paint(Canvas& canvas) {
  canvas.FillRect(rect_, bkColor_, borderRound_);
  canvas.DrawImage(bkImage_, rect_, 255);

  // State colour: the normal layer with the hot one over it while fading;
  // pushed and disabled are drawn as they are.
  const ControlState state = VisualState();
  auto color = [this](ControlState s) { return stateColor(s); };
  auto colorSet = [](uint32_t v) { return v != 0; };
  // Pushed and disabled take one colour, chosen by ResolveStateLook with a zero colour counting as
  // unset. Normal and hot draw the normal colour with the hot colour over it, scaled by hotAlpha_.
  // The blend therefore follows hotAlpha_, not state_.
  if (state == ControlState::kPushed || state == ControlState::kDisabled) {
    canvas.FillRect(rect_, ResolveStateLook<uint32_t>(state, color, colorSet), borderRound_);
  } else {
    canvas.FillRect(rect_, stateColor(ControlState::kNormal), borderRound_);
    if (hotAlpha_ > 0 && colorSet(stateColor(ControlState::kHot))) {
      canvas.FillRect(rect_, ScaleAlpha(stateColor(ControlState::kHot), hotAlpha_), borderRound_);
    }
  }
  PaintStateImages(canvas);
  PaintContent(canvas);
  canvas.DrawBorder(rect_, borderSize_, borderColor_, borderRound_);
}

void Control::PaintStateImages(Canvas& canvas) {
  // Every state image fills the whole control rectangle; subclasses can use PaintStateLayers with
  // another area.
  PaintStateLayers(
      canvas, [this](ControlState s) -> const ImageString& { return stateImage(s); },
      [this](const ImageString&) { return rect_; });
}

void Control::PaintStateLayers(Canvas& canvas, const std::function<const ImageString&(ControlState)>& image,
                               const std::function<UiRect(const ImageString&)>& area) const {
  const ControlState state = VisualState();
  auto imageSet = [](const ImageString& i) { return !i.empty(); };
  if (state == ControlState::kPushed || state == ControlState::kDisabled) {
    // `area` gets the chosen image, so a subclass can place each image by its own size or source
    // rectangle.
    const ImageString& look = ResolveStateLook<const ImageString&>(state, image, imageSet);
    canvas.DrawImage(look, area(look), 255);
    return;
  }
  const ImageString& normal = image(ControlState::kNormal);
  canvas.DrawImage(normal, area(normal), 255);
  const ImageString& hot = image(ControlState::kHot);
  // At hotAlpha_ 0 only the normal image shows, even in the hot state.
  if (hotAlpha_ > 0 && imageSet(hot)) canvas.DrawImage(hot, area(hot), hotAlpha_);
}

const ImageString* Control::SizingImage() const {
  // The background image wins over any state image.
  if (!bkImage_.empty()) return &bkImage_;
  for (const ImageString& image : stateImages_) {
    if (!image.empty()) return &image;
  }
  return nullptr;
}

}  // namespace ui
