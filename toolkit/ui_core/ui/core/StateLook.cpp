/*
 * Colour arithmetic on packed ARGB: BlendArgb interpolates each of the four bytes on its own, and
 * ScaleAlpha multiplies only the alpha byte.
 */
#include "ui/core/StateLook.h"

namespace ui {

uint32_t BlendArgb(uint32_t from, uint32_t to, int alpha) {
  if (alpha <= 0) return from;
  if (alpha >= 255) return to;
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int a = static_cast<int>((from >> shift) & 0xFF);
    const int b = static_cast<int>((to >> shift) & 0xFF);
    // Integer division truncates: from 0 to 255 at alpha 128 gives 128.
    out |= static_cast<uint32_t>(a + (b - a) * alpha / 255) << shift;
  }
  return out;
}

uint32_t ScaleAlpha(uint32_t argb, int alpha) {
  uint32_t a = ((argb >> 24) * static_cast<uint32_t>(alpha) + 127) / 255;
  return (a << 24) | (argb & 0x00FFFFFFu);
}

}  // namespace ui
