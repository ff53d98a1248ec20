/*
 * Checks the signature and that the first chunk is IHDR, then reads width and height as big-endian
 * 32-bit values at offsets 16 and 20.
 */
#include "ui/skin/PngInfo.h"

#include <cstring>

namespace ui {

namespace {

// Most significant byte first: the bytes 00 00 01 00 give 256.
uint32_t BigEndian32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

}  // namespace

std::optional<UiSize> PngImageSize(const uint8_t* data, size_t size) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // Signature, chunk length, "IHDR", width, height.
  if (!data || size < 24 || std::memcmp(data, kSignature, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0) {
    return std::nullopt;
  }
  uint32_t w = BigEndian32(data + 16);
  uint32_t h = BigEndian32(data + 20);
  // Zero sizes and values that would not fit a positive int are rejected before the cast.
  if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return std::nullopt;
  return UiSize{static_cast<int>(w), static_cast<int>(h)};
}

}  // namespace ui
