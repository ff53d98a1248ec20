#include "ui/controls/Label.h"

namespace ui {

Label::Label(const StyleScope* scope) : Control(scope) {
  SetWidth(Length::Auto());
  SetHeight(Length::Auto());
  // Every text control starts with the skin's default text colours, so these
  // two names must exist in the colour table.
  textColors_[static_cast<int>(ControlState::kNormal)] = ResolveColor("textdefaultcolor");
  textColors_[static_cast<int>(ControlState::kDisabled)] = ResolveColor("textdefaultdisablecolor");
}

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
  if (has("vcenter")) {
    textHorAlign_ = HorAlign::kCenter;
    textVerAlign_ = VerAlign::kCenter;
  } else if (has("center")) {
    textHorAlign_ = HorAlign::kCenter;
  }
  if (has("bottom")) textVerAlign_ = VerAlign::kBottom;
}

bool Label::HasHotLook() const {
  return Control::HasHotLook() || textColor(ControlState::kHot) != 0;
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
    for (int i = 0; i < 4; ++i) {
      if (name == kColorNames[i]) {
        textColors_[i] = ResolveColor(value);
        Invalidate();
        return true;
      }
    }
    return Control::SetAttribute(name, value);
  }
  Invalidate();
  return true;
}

}  // namespace ui
