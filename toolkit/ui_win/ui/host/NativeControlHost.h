// A control host backed by a native window: what the Windows backend's
// controls need beyond the focus (the text box's services draw, capture and
// use the clipboard on behalf of that window).
#pragma once

#include <windows.h>

#include "ui/controls/ControlHost.h"

namespace ui {

class NativeControlHost : public ControlHost {
 public:
  // The native window; null while there is none.
  virtual HWND NativeWindow() const = 0;

  // The native window of the host showing `control`'s tree, or null when
  // the tree has no host or its host has no native window.
  static HWND WindowOf(const Control& control);
};

}  // namespace ui
