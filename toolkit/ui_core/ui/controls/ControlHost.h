// What the window showing a control tree does for controls that need more
// than a new picture: the keyboard focus and the fade of hot looks. The window installs itself on the
// tree's topmost box (Control::SetHost); a tree drawn without a window (the
// offscreen renderer) has no host. A backend's window may offer more through
// an interface of its own (the Windows backend's NativeControlHost).
#pragma once

#include "ui/core/Accessibility.h"

namespace ui {

class Control;

class ControlHost {
 public:
  virtual ~ControlHost() = default;
  // Makes `control` the one that receives the window's keyboard input (null:
  // none does). It gets the input whenever the window has the focus, also
  // when the window is not shown yet.
  virtual void FocusControl(Control* control) = 0;
  // The control that receives keyboard input, or null.
  virtual Control* FocusedControl() const = 0;
  // Moves `control`'s hotAlpha() to `target` (0 or 255): over a short time
  // when it has a hot look, at once otherwise.
  virtual void FadeHot(Control& control, int target) = 0;
  // A shown control changed in a way assistive technology should hear of
  // (Control::NotifyAccessible); nothing by default.
  virtual void OnAccessibleEvent(const Control&, AccessibleEvent) {}
};

}  // namespace ui
