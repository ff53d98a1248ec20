// A receiver that sees a window's messages before the toolkit handles them.
#pragma once

#include <windows.h>

namespace ui {

class IUIMessageFilter {
 public:
  virtual ~IUIMessageFilter() = default;
  // Sets `handled` to stop the toolkit's own handling; the result is then
  // the message's result.
  virtual LRESULT MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) = 0;
};

}  // namespace ui
