/*
 * Owns a DIB section selected into a memory DC. The bitmap is recreated only when the size changes
 * and is cleared on every successful Reset. The CPU writes to the pixels only after GdiFlush, so
 * pending GDI drawing lands first.
 */
#include "ui/render/DibSurface.h"

#include <algorithm>
#include <cstring>

namespace ui {

DibSurface::~DibSurface() { Release(); }

void DibSurface::Release() {
  if (dc_) {
    // The original bitmap is put back before the DC is deleted, so the DIB is no longer selected
    // when it is deleted.
    SelectObject(dc_, oldBitmap_);
    DeleteDC(dc_);
  }
  if (bitmap_) DeleteObject(bitmap_);
  dc_ = nullptr;
  bitmap_ = nullptr;
  oldBitmap_ = nullptr;
  bits_ = nullptr;
  width_ = height_ = 0;
}

bool DibSurface::Reset(int width, int height) {
  // A zero or negative size leaves the surface empty rather than keeping the old one.
  if (width <= 0 || height <= 0) {
    Release();
    return false;
  }
  if (bits_ && width == width_ && height == height_) {
    GdiFlush();
    // Four bytes per pixel: 100 by 50 pixels clears 20000 bytes.
    std::memset(bits_, 0, static_cast<size_t>(width_) * height_ * 4);
    return true;
  }
  Release();
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
  bi.bmiHeader.biWidth = width;
  // A negative height makes the rows top-down, so the first row in `bits_` is the top of the
  // window.
  bi.bmiHeader.biHeight = -height;  // top-down
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  bitmap_ = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  dc_ = CreateCompatibleDC(nullptr);
  // Any partial failure releases whatever was created, leaving the surface empty.
  if (!bitmap_ || !dc_ || !bits) {
    Release();
    return false;
  }
  oldBitmap_ = SelectObject(dc_, bitmap_);
  bits_ = static_cast<uint32_t*>(bits);
  width_ = width;
  height_ = height;
  std::memset(bits_, 0, static_cast<size_t>(width_) * height_ * 4);
  return true;
}

void DibSurface::MakeOpaque(const RECT& r) {
  if (!bits_) return;
  GdiFlush();
  // Clamped to the surface: a left edge of -5 starts at 0.
  const int left = std::max<int>(0, r.left), right = std::min<int>(width_, r.right);
  const int top = std::max<int>(0, r.top), bottom = std::min<int>(height_, r.bottom);
  for (int y = top; y < bottom; ++y) {
    uint32_t* row = bits_ + static_cast<size_t>(y) * width_;
    // Setting only the alpha byte keeps the colour bytes as they are.
    for (int x = left; x < right; ++x) row[x] |= 0xFF000000u;
  }
}

}  // namespace ui
