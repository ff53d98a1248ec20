/*
 * Decodes 8-bit, non-interlaced PNG files into premultiplied ARGB pixels, and reads only the
 * header when just the size is needed. DecodePng walks the chunks and gathers the header, palette,
 * transparency and compressed data. It then inflates all IDAT data in one zlib call, undoes the
 * per-row filters in place with Unfilter, and converts each row to pixels. Any layout it does not
 * handle yields nullopt rather than a partial image.
 */
#include "ui/resources/Png.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>

namespace ui {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// PNG stores integers big-endian, so the first byte is the most significant.
uint32_t ReadBig32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Picks whichever of left, above or upper-left is nearest to left + above - upper-left, preferring
// left and then above on ties. For example, a=10, b=20, c=15 gives p=15 and distances 5, 5 and 0,
// so the result is c.
int PaethPredictor(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Undoes the per-row filters in place. `rows` holds height rows of
// 1 + stride bytes (the filter type first); `bpp` is bytes per pixel.
bool Unfilter(std::vector<uint8_t>& rows, size_t stride, int height, size_t bpp) {
  // Filters are undone against the previous row as already reconstructed; the first row sees zeros
  // above it.
  const uint8_t* previous = nullptr;
  for (int y = 0; y < height; ++y) {
    uint8_t* row = rows.data() + size_t(y) * (stride + 1);
    const uint8_t type = row[0];
    uint8_t* cur = row + 1;
    for (size_t i = 0; i < stride; ++i) {
      // a, b and c are the byte one pixel to the left, the byte above and the byte above-left,
      // each zero outside the image.
      const int a = i >= bpp ? cur[i - bpp] : 0;
      const int b = previous ? previous[i] : 0;
      const int c = (previous && i >= bpp) ? previous[i - bpp] : 0;
      switch (type) {
        case 0: break;
        case 1: cur[i] = uint8_t(cur[i] + a); break;
        case 2: cur[i] = uint8_t(cur[i] + b); break;
        // Average filter: for example, a=10 and b=21 add 15. The sum is taken in int, so it cannot
        // wrap before the shift.
        case 3: cur[i] = uint8_t(cur[i] + ((a + b) >> 1)); break;
        case 4: cur[i] = uint8_t(cur[i] + PaethPredictor(a, b, c)); break;
        // Filter types above 4 do not exist, so the image is refused.
        default: return false;
      }
    }
    previous = cur;
  }
  return true;
}

uint32_t Premultiplied(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  // Opaque pixels skip the scaling, which would leave them unchanged anyway.
  if (a == 255) return 0xFF000000u | (r << 16) | (g << 8) | b;
  // Rounds to nearest: for example, red 200 at alpha 128 gives (25600 + 127) / 255 = 100.
  auto scale = [a](uint32_t v) { return (v * a + 127) / 255; };
  return (a << 24) | (scale(r) << 16) | (scale(g) << 8) | scale(b);
}

}  // namespace

std::optional<UiSize> PngImageSize(const uint8_t* data, size_t size) {
  // Signature, chunk length, "IHDR", width, height.
  if (!data || size < 24 || std::memcmp(data, kSignature, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0) {
    return std::nullopt;
  }
  uint32_t w = ReadBig32(data + 16);
  uint32_t h = ReadBig32(data + 20);
  // Sizes above 0x7FFFFFFF would not survive the cast to int below.
  if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return std::nullopt;
  return UiSize{static_cast<int>(w), static_cast<int>(h)};
}

std::optional<DecodedPng> DecodePng(const uint8_t* data, size_t size) {
  if (!data || size < sizeof(kSignature) || std::memcmp(data, kSignature, sizeof(kSignature)) != 0) return std::nullopt;
  size_t pos = sizeof(kSignature);
  uint32_t width = 0, height = 0;
  int colourType = -1;
  bool sawHeader = false, sawEnd = false;
  std::vector<uint8_t> compressed;
  uint8_t palette[256][4];
  size_t paletteSize = 0;
  int transparentGrey = -1;
  int transparentRgb[3] = {-1, -1, -1};
  // Palette entries default to opaque, so any entry without a tRNS value keeps alpha 255.
  for (int i = 0; i < 256; ++i) palette[i][3] = 255;

  while (!sawEnd) {
    // Each chunk carries 12 bytes besides its body: length, type and a trailing check value. Fewer
    // bytes left means the data ends early, which also catches a missing IEND.
    if (size - pos < 12) return std::nullopt;
    const uint32_t length = ReadBig32(data + pos);
    const uint8_t* type = data + pos + 4;
    // This comes after the 12-byte test, so the subtraction cannot wrap, and pos then stays within
    // size.
    if (length > size - pos - 12) return std::nullopt;
    const uint8_t* body = data + pos + 8;
    pos += 12 + size_t(length);
    if (std::memcmp(type, "IHDR", 4) == 0) {
      if (sawHeader || length != 13) return std::nullopt;
      width = ReadBig32(body);
      height = ReadBig32(body + 4);
      const uint8_t depth = body[8];
      colourType = body[9];
      // Compression 0, filter method 0, no interlacing; 8 bits per sample.
      if (depth != 8 || body[10] != 0 || body[11] != 0 || body[12] != 0) return std::nullopt;
      if (colourType != 0 && colourType != 2 && colourType != 3 && colourType != 4 && colourType != 6) return std::nullopt;
      // Caps the pixel count; the product is taken in 64 bits so large dimensions cannot overflow
      // it.
      if (width == 0 || height == 0 || int64_t(width) * height > kMaxPngPixels) return std::nullopt;
      sawHeader = true;
    } else if (!sawHeader) {
      return std::nullopt;
    } else if (std::memcmp(type, "PLTE", 4) == 0) {
      // Palette entries take 3 bytes each, and there can be at most 256.
      if (length % 3 != 0 || length / 3 > 256) return std::nullopt;
      paletteSize = length / 3;
      for (size_t i = 0; i < paletteSize; ++i) {
        palette[i][0] = body[3 * i];
        palette[i][1] = body[3 * i + 1];
        palette[i][2] = body[3 * i + 2];
      }
    } else if (std::memcmp(type, "tRNS", 4) == 0) {
      if (colourType == 3) {
        if (length > 256) return std::nullopt;
        // Palette transparency is given per index; entries beyond the chunk's length stay opaque.
        for (uint32_t i = 0; i < length; ++i) palette[i][3] = body[i];
      } else if (colourType == 0 && length == 2) {
        // For greyscale and RGB, tRNS names one colour that becomes fully transparent; chunks of
        // other lengths are ignored.
        transparentGrey = (body[0] << 8) | body[1];
      } else if (colourType == 2 && length == 6) {
        for (int i = 0; i < 3; ++i) transparentRgb[i] = (body[2 * i] << 8) | body[2 * i + 1];
      }
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      // The IDAT bodies form one zlib stream, so they are joined before inflating.
      compressed.insert(compressed.end(), body, body + length);
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      sawEnd = true;
    } else if ((type[0] & 0x20) == 0) {
      // An unknown chunk that the image cannot be shown without.
      return std::nullopt;
    }
  }
  // Colour type 3 cannot be drawn without a palette.
  if (!sawHeader || compressed.empty() || (colourType == 3 && paletteSize == 0)) return std::nullopt;

  // Samples per pixel for colour types 0, 2, 3, 4 and 6; at depth 8 this is also the number of
  // bytes per pixel.
  const size_t channels = colourType == 0 ? 1 : colourType == 2 ? 3 : colourType == 3 ? 1 : colourType == 4 ? 2 : 4;
  const size_t stride = size_t(width) * channels;
  // Each row is one filter byte plus stride; for example, an image 10 RGBA pixels wide has 41
  // bytes per row.
  std::vector<uint8_t> rows((stride + 1) * height);
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return std::nullopt;
  z.next_in = compressed.data();
  z.avail_in = static_cast<uInt>(compressed.size());
  z.next_out = rows.data();
  z.avail_out = static_cast<uInt>(rows.size());
  const int inflated = inflate(&z, Z_FINISH);
  // The data must end exactly when the buffer is full, so both too little and too much data fail.
  const bool complete = inflated == Z_STREAM_END && z.avail_out == 0;
  inflateEnd(&z);
  if (!complete || !Unfilter(rows, stride, int(height), channels)) return std::nullopt;

  DecodedPng out;
  out.width = int(width);
  out.height = int(height);
  out.pixels.resize(size_t(width) * height);
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* src = rows.data() + size_t(y) * (stride + 1) + 1;
    uint32_t* dst = out.pixels.data() + size_t(y) * width;
    for (uint32_t x = 0; x < width; ++x) {
      uint32_t r, g, b, a = 255;
      switch (colourType) {
        case 0:
          r = g = b = src[x];
          // At depth 8 the 16-bit tRNS value can match only when its high byte is zero.
          if (int(src[x]) == transparentGrey) a = 0;
          break;
        case 2:
          r = src[3 * x];
          g = src[3 * x + 1];
          b = src[3 * x + 2];
          if (int(r) == transparentRgb[0] && int(g) == transparentRgb[1] && int(b) == transparentRgb[2]) a = 0;
          break;
        case 3: {
          const uint8_t index = src[x];
          // An index past the end of the palette has no colour, so the image is refused.
          if (index >= paletteSize) return std::nullopt;
          r = palette[index][0];
          g = palette[index][1];
          b = palette[index][2];
          a = palette[index][3];
          break;
        }
        case 4:
          r = g = b = src[2 * x];
          a = src[2 * x + 1];
          break;
        // Colour type 6, RGBA; the header check leaves no other type that can reach here.
        default:
          r = src[4 * x];
          g = src[4 * x + 1];
          b = src[4 * x + 2];
          a = src[4 * x + 3];
          break;
      }
      dst[x] = Premultiplied(r, g, b, a);
    }
  }
  return out;
}

}  // namespace ui
