// A 32-bit top-down DIB section with a memory DC: the window's whole picture,
// premultiplied alpha, as UpdateLayeredWindow takes it.
#pragma once

#include <windows.h>

#include <cstdint>

namespace ui {

class DibSurface {
 public:
  DibSurface() = default;
  ~DibSurface();
  DibSurface(const DibSurface&) = delete;
  DibSurface& operator=(const DibSurface&) = delete;

  // Makes the surface `width` by `height` pixels, all transparent black.
  // Keeps the bitmap when the size is unchanged. False when GDI cannot
  // create it (the surface is then empty).
  bool Reset(int width, int height);

  HDC dc() const { return dc_; }
  // Pixels as BGRA words, row after row from the top; null when empty.
  uint32_t* bits() const { return bits_; }
  int width() const { return width_; }
  int height() const { return height_; }
  int stride() const { return width_ * 4; }
  uint32_t Pixel(int x, int y) const { return bits_[static_cast<size_t>(y) * width_ + x]; }

  // Makes the pixels of `r` (cut to the surface) fully opaque, keeping their
  // colour. GDI text leaves alpha 0 behind; this makes it visible in a
  // layered window.
  void MakeOpaque(const RECT& r);

 private:
  void Release();

  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ oldBitmap_ = nullptr;
  uint32_t* bits_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace ui
