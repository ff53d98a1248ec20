// GDI+ for the life of the toolkit: started before the first window is drawn
// and shut down after the last one is gone. The fonts the toolkit created are
// released before GDI+ goes away, since a GDI+ object must not outlive it.
//
// Threading: create and destroy on the UI thread.
#pragma once

#include <windows.h>

#include <cstdint>

namespace ui {

class GdiplusSession {
 public:
  // Starts GDI+; ok() tells whether it started.
  GdiplusSession();
  // Releases the cached fonts, then shuts GDI+ down (when it started).
  ~GdiplusSession();
  GdiplusSession(const GdiplusSession&) = delete;
  GdiplusSession& operator=(const GdiplusSession&) = delete;

  bool ok() const { return token_ != 0; }

 private:
  ULONG_PTR token_ = 0;
};

}  // namespace ui
