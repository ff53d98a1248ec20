// The Windows backend's part of setting up the toolkit: it registers the
// controls that need the platform (the RichEdit text box) with the control
// factory, next to the core's. Every window does it before it loads its
// layout; code that builds layouts without a window (tools, tests) calls it
// first. Calling it again changes nothing.
//
// Threading: UI thread only, as the factory.
#pragma once

namespace ui {

class WinBackend {
 public:
  static void RegisterControls();
};

}  // namespace ui
