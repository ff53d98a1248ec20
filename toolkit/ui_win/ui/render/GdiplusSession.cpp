/*
 * Ties GDI+ startup and shutdown to this object's lifetime.
 */
#include "ui/render/GdiplusSession.h"

#include <gdiplus.h>

#include "ui/render/FontCache.h"

namespace ui {

GdiplusSession::GdiplusSession() {
  Gdiplus::GdiplusStartupInput input;
  // A zero token makes ok() false and skips the shutdown.
  if (Gdiplus::GdiplusStartup(&token_, &input, nullptr) != Gdiplus::Ok) token_ = 0;
}

GdiplusSession::~GdiplusSession() {
  // Runs even when startup failed.
  FontCache::Clear();
  if (token_) Gdiplus::GdiplusShutdown(token_);
}

}  // namespace ui
