/*
 * Finds the native window behind a control's host.
 */
#include "ui/host/NativeControlHost.h"

#include "ui/controls/Control.h"

namespace ui {

HWND NativeControlHost::WindowOf(const Control& control) {
  // A host that is not a NativeControlHost yields null.
  const auto* native = dynamic_cast<const NativeControlHost*>(control.host());
  return native ? native->NativeWindow() : nullptr;
}

}  // namespace ui
