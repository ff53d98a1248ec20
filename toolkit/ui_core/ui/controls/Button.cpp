#include "ui/controls/Button.h"

namespace ui {

void Button::OnMouseEnter() {
  // A disabled button keeps its disabled look.
  if (!enabled()) return;
  SetState(pressed_ ? ControlState::kPushed : ControlState::kHot);
  FadeHot(255);
}

void Button::OnMouseLeave() {
  // Pressed, it waits for the mouse to come back; either way it no longer
  // looks pushed.
  SetState(ControlState::kNormal);
  FadeHot(0);
}

bool Button::OnMouseDown(const MouseEvent&) {
  pressed_ = true;
  SetState(ControlState::kPushed);
  return true;
}

void Button::OnMouseUp(const MouseEvent&, bool over) {
  pressed_ = false;
  SetState(over ? ControlState::kHot : ControlState::kNormal);
  if (over) Click();
}

void Button::OnCaptureLost(const MouseEvent&) {
  pressed_ = false;
  SetState(ControlState::kNormal);
}

bool Button::OnKeyDown(const KeyEvent& e) {
  if (e.key != kKeyReturn && e.key != kKeySpace) return false;
  Click();
  return true;
}

void Button::Click() { FireClick(); }

}  // namespace ui
