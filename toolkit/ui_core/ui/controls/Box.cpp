/*
 * Applies the box's own layout attributes to the stacking rules that stackRules exposes, and takes
 * ownership of children, setting each one's parent.
 */
#include "ui/controls/Box.h"

namespace ui {

Box::Box(const StyleScope* scope, Axis axis) : Control(scope), axis_(axis) {
  rules_.horizontal = axis == Axis::kHorizontal;
}

bool Box::SetAttribute(std::string_view name, std::string_view value) {
  if (name == "padding") {
    rules_.padding = ParseRect(value);
  } else if (name == "childmargin") {
    int m = ParseInt(value);
    // A negative margin is clamped, so "-4" gives 0.
    rules_.childMargin = m < 0 ? 0 : m;
  } else {
    return Control::SetAttribute(name, value);
  }
  Invalidate();
  return true;
}

Control* Box::AddChild(std::unique_ptr<Control> child) {
  if (!child) return nullptr;
  child->parent_ = this;
  children_.push_back(std::move(child));
  Invalidate();
  return children_.back().get();
}

}  // namespace ui
