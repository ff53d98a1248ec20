// Reading the skin's PNG images: the pixel size from the header alone, and
// the pixels themselves, decoded with zlib rather than the system's codecs.
//
// The system's decoder (GDI+ over the Windows imaging component) costs a
// library load and a COM set-up before the first picture, and a couple of
// milliseconds per image after that: most of the time before the window's
// first frame. The skin's images are all plain PNG files (8 bits per
// sample, not interlaced), which this reads directly. Anything else (other
// bit depths, interlacing) yields nullopt and the caller falls back to the
// system's decoder, so no valid image is ever refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "ui/core/Geometry.h"

namespace ui {

// Width and height from the IHDR chunk of PNG bytes; nullopt when the bytes
// are not a PNG file.
std::optional<UiSize> PngImageSize(const uint8_t* data, size_t size);

struct DecodedPng {
  int width = 0;
  int height = 0;
  // width * height pixels, row by row from the top, each a 32-bit value
  // 0xAARRGGBB with the colour premultiplied by alpha (rounded to nearest),
  // as a 32bppPARGB bitmap holds it.
  std::vector<uint32_t> pixels;
};

// nullopt for bytes that are not a PNG file this reads: a damaged file, a
// bit depth other than 8, interlacing, more than kMaxPixels pixels.
std::optional<DecodedPng> DecodePng(const uint8_t* data, size_t size);

// Larger images are left to the system (a skin's are far smaller).
constexpr int64_t kMaxPngPixels = 16 * 1024 * 1024;

}  // namespace ui
