// A label that reacts to the mouse and reports clicks; its text is centred.
// It shows its hot look while the mouse is over it (faded in and out) and
// its pushed look while it is pressed with the mouse over it; a release
// over it is a click, and so are Enter and Space while it has the focus.
#pragma once

#include "ui/controls/Label.h"

namespace ui {

class Button : public Label {
 public:
  explicit Button(const StyleScope* scope) : Label(scope) {
    SetTextAlignment(HorAlign::kCenter, VerAlign::kCenter);
  }
  const char* TypeName() const override { return "Button"; }

  bool TakesClicks() const override { return true; }
  void OnMouseEnter() override;
  void OnMouseLeave() override;
  bool OnMouseDown(const MouseEvent& e) override;
  void OnMouseUp(const MouseEvent& e, bool over) override;
  void OnCaptureLost(const MouseEvent& e) override;
  // Enter and Space click the focused button, as a mouse click does.
  bool OnKeyDown(const KeyEvent& e) override;
  void Activate() override { Click(); }

 protected:
  AccessibleRole DefaultAccessibleRole() const override { return AccessibleRole::kPushButton; }
  // A release over the button: delivers the click (Control::FireClick).
  // The window may be gone afterwards.
  virtual void Click();

 private:
  bool pressed_ = false;
};

}  // namespace ui
