// The skin's PNG reader: every image of the skin as GDI+ reads it, the
// colour types written by hand, and the files it leaves to the system.
#include <gtest/gtest.h>
#include <windows.h>
#include <gdiplus.h>
#include <shlwapi.h>
#include <zlib.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/ScopedComPtr.h"
#include "ui/render/GdiplusSession.h"
#include "ui/resources/Png.h"
#include "ui/resources/SkinArchive.h"

namespace {

using ui::DecodedPng;
using ui::DecodePng;

// Id of the "ZIP" resource that holds the skin archive embedded in the test program; the first
// test finds the archive by this number.
constexpr UINT kSkinResourceId = 135;

// A PNG file of the given header fields and raw (filtered) rows.
class PngWriter {
 public:
  // Writes the fixed PNG signature, then an IHDR chunk whose compression and filter method bytes
  // are always zero, so each test varies only width, height, colour type, depth and interlace.
  PngWriter(uint32_t width, uint32_t height, uint8_t colourType, uint8_t depth = 8, uint8_t interlace = 0) {
    bytes_ = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::string header;
    Big32(&header, width);
    Big32(&header, height);
    header += char(depth);
    header += char(colourType);
    header += '\0';
    header += '\0';
    header += char(interlace);
    Chunk("IHDR", header);
  }
  // A chunk is a big-endian length of the body alone, the four-letter type, the body, then a CRC;
  // `type` must have at least four characters, since exactly four are copied.
  void Chunk(const char* type, const std::string& body) {
    std::string length;
    Big32(&length, static_cast<uint32_t>(body.size()));
    bytes_.insert(bytes_.end(), length.begin(), length.end());
    const std::string typed = std::string(type, 4) + body;
    bytes_.insert(bytes_.end(), typed.begin(), typed.end());
    std::string crc;
    // The CRC covers the type and the body but not the length, as PNG requires; a wrong CRC here
    // would make every file invalid to a checking reader.
    Big32(&crc, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()))));
    bytes_.insert(bytes_.end(), crc.begin(), crc.end());
  }
  void Data(const std::string& rows) {
    // compressBound gives the worst-case size, and compress2 lowers `size` to the bytes it
    // actually wrote, so the resize keeps only the real zlib stream in the single IDAT chunk.
    uLongf size = compressBound(uLong(rows.size()));
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(&packed[0]), &size, reinterpret_cast<const Bytef*>(rows.data()),
              uLong(rows.size()), 9);
    packed.resize(size);
    Chunk("IDAT", packed);
  }
  // Appends the empty IEND chunk and returns a copy; call it once, after IHDR, any PLTE or tRNS
  // chunks and Data, in that order.
  std::vector<uint8_t> End() {
    Chunk("IEND", "");
    return bytes_;
  }

 private:
  // Appends most significant byte first; for example 2 becomes the bytes 0,0,0,2.
  static void Big32(std::string* out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) *out += char((v >> shift) & 0xFF);
  }
  std::vector<uint8_t> bytes_;
};

std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += char(v);
  return out;
}

// The same bytes as GDI+ reads them, premultiplied by GDI+.
std::vector<uint32_t> SystemPixels(const std::vector<uint8_t>& bytes, int* width, int* height) {
  nbase::ScopedComPtr<IStream> stream(SHCreateMemStream(bytes.data(), UINT(bytes.size())));
  std::unique_ptr<Gdiplus::Bitmap> bitmap(Gdiplus::Bitmap::FromStream(stream.get()));
  if (!bitmap || bitmap->GetLastStatus() != Gdiplus::Ok) return {};
  *width = int(bitmap->GetWidth());
  *height = int(bitmap->GetHeight());
  Gdiplus::Rect all(0, 0, *width, *height);
  Gdiplus::BitmapData data{};
  // Locking in PixelFormat32bppPARGB makes GDI+ premultiply, so its pixels are in the same form
  // DecodePng returns; an empty result leaves width and height unchanged.
  if (bitmap->LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppPARGB, &data) != Gdiplus::Ok) return {};
  std::vector<uint32_t> pixels(size_t(*width) * *height);
  for (int y = 0; y < *height; ++y) {
    // Copies row by row because Stride may be wider than four bytes per pixel.
    memcpy(&pixels[size_t(y) * *width], static_cast<uint8_t*>(data.Scan0) + ptrdiff_t(y) * data.Stride,
           size_t(*width) * 4);
  }
  bitmap->UnlockBits(&data);
  return pixels;
}

// Channels may differ by one where the two round a premultiplication apart.
bool Near(uint32_t a, uint32_t b) {
  // Compares each of the four bytes of the pixel word separately, so a pixel may be off by one in
  // every channel and still match.
  for (int shift = 0; shift < 32; shift += 8) {
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 1) return false;
  }
  return true;
}

TEST(PngDecoderTest, EveryImageOfTheSkinAsTheSystemReadsIt) {
  ui::GdiplusSession gdiplus;
  HRSRC res = FindResourceW(nullptr, MAKEINTRESOURCEW(kSkinResourceId), L"ZIP");
  ASSERT_TRUE(res);
  auto archive = ui::SkinArchive::OpenMemory(LockResource(LoadResource(nullptr, res)), SizeofResource(nullptr, res));
  ASSERT_TRUE(archive);
  const char* images[] = {
      "public/bk/bk_shadow.png",        "public/bk/bg_image_mask.png",     "public/vscrollbar/thumb_normal.png",
      "public/vscrollbar/bk_hovered.png", "public/hscrollbar/thumb_hovered.png", "zelqa/bg.png",
      "zelqa/bg4.png",                  "zelqa/logo.png",                  "zelqa/bt1.png",
      "zelqa/bt2.png",                  "zelqa/bt3.png",                   "zelqa/common_choose.png",
      "zelqa/guanbi.png",               "zelqa/guanbi2.png",               "zelqa/xk1.png",
      "zelqa/Pb_Bkg_Green.png",         "zelqa/Pb_Green.png",              "zelqa/tishi.png",
      "zelqa/shadow.png",
  };
  for (const char* name : images) {
    SCOPED_TRACE(name);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(archive->Read(std::string("themes/default/") + name, &bytes));
    std::optional<DecodedPng> ours = DecodePng(bytes.data(), bytes.size());
    // A decoder that declines a file returns no value; every image listed here must be decoded by
    // the skin's own reader.
    ASSERT_TRUE(ours) << "left to the system";
    int width = 0, height = 0;
    const std::vector<uint32_t> system = SystemPixels(bytes, &width, &height);
    // If GDI+ failed, width and height stay 0 and these assertions stop the case before the pixel
    // loop.
    ASSERT_EQ(ours->width, width);
    ASSERT_EQ(ours->height, height);
    int differing = 0;
    for (size_t i = 0; i < system.size(); ++i) {
      // Every differing pixel is counted, but only the first three are reported, with x = i %
      // width and y = i / width of the row-major arrays.
      if (!Near(ours->pixels[i], system[i]) && differing++ < 3) {
        ADD_FAILURE() << "pixel " << i % width << "," << i / width << ": " << std::hex << ours->pixels[i]
                      << " vs " << system[i];
      }
    }
    EXPECT_EQ(differing, 0);
  }
}

// Expected pixels are premultiplied ARGB words, so white at alpha 128 becomes 0x80808080 and fully
// transparent pixels are all zero. Each row is a filter byte followed by the samples; in the sub
// case the second row starts with pixel 5,5,5, and the next pixel adds 1,1,1 to it, giving
// 0xFF060606.
TEST(PngDecoderTest, ColourTypesAndFilters) {
  // Two pixels per row, two rows; the second row uses the filter under test
  // where there is one.
  struct Case {
    const char* what;
    uint8_t colourType;
    std::string rows;
    // The number picks the chunk type at the loop below: 2 writes PLTE, and 1 or 3 write tRNS,
    // listed after PLTE where both occur.
    std::vector<std::pair<int, std::string>> extra;  // chunks before IDAT
    std::vector<uint32_t> expected;
  } cases[] = {
      {"grey", 0, Bytes({0, 0, 255, 0, 128, 64}), {}, {0xFF000000, 0xFFFFFFFF, 0xFF808080, 0xFF404040}},
      {"grey, one value transparent", 0, Bytes({0, 0, 255, 0, 255, 7}), {{1, Bytes({0, 255})}},
       {0xFF000000, 0x00000000, 0x00000000, 0xFF070707}},
      {"rgb, sub filter", 2, Bytes({0, 10, 20, 30, 1, 2, 3, 1, 5, 5, 5, 1, 1, 1}), {},
       {0xFF0A141E, 0xFF010203, 0xFF050505, 0xFF060606}},
      {"rgba, up filter, half transparent", 6,
       Bytes({0, 200, 100, 50, 255, 0, 0, 0, 0, 2, 0, 0, 0, 0, 255, 255, 255, 128}), {},
       {0xFFC86432, 0x00000000, 0xFFC86432, 0x80808080}},
      {"grey and alpha, average filter", 4, Bytes({0, 100, 255, 50, 255, 3, 0, 0, 0, 0}), {},
       {0xFF646464, 0xFF323232, 0x7F191919, 0xBF252525}},
      {"palette with alpha, paeth filter", 3, Bytes({0, 0, 1, 4, 1, 255}),
       {{2, Bytes({255, 0, 0, 0, 0, 255})}, {3, Bytes({255, 0})}}, {0xFFFF0000, 0x00000000, 0x00000000, 0xFFFF0000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case is a 2×2 image at eight bits per sample with no interlace.
    PngWriter png(2, 2, c.colourType);
    for (const auto& [kind, body] : c.extra) png.Chunk(kind == 1 ? "tRNS" : kind == 2 ? "PLTE" : "tRNS", body);
    png.Data(c.rows);
    const std::vector<uint8_t> bytes = png.End();
    std::optional<DecodedPng> decoded = DecodePng(bytes.data(), bytes.size());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixels, c.expected);
  }
}

TEST(PngDecoderTest, WhatItLeavesToTheSystemOrRefuses) {
  // A row is the filter byte 0 followed by two RGB pixels, seven bytes in all.
  const std::string row = Bytes({0, 1, 2, 3, 4, 5, 6});
  auto image = [&row](uint8_t colourType, uint8_t depth, uint8_t interlace) {
    PngWriter png(2, 1, colourType, depth, interlace);
    png.Data(row);
    return png.End();
  };
  // This unchanged file decodes, so each refusal below comes from the one field that was changed.
  std::vector<uint8_t> good = image(2, 8, 0);
  ASSERT_TRUE(DecodePng(good.data(), good.size()));

  // "cut short" drops the last 20 bytes: the whole 12-byte IEND chunk plus the final 8 bytes of
  // the IDAT chunk.
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"16 bits per sample", image(2, 16, 0)},
      {"interlaced", image(2, 8, 1)},
      {"not a PNG", std::vector<uint8_t>(good.begin() + 1, good.end())},
      {"cut short", std::vector<uint8_t>(good.begin(), good.end() - 20)},
      {"palette without PLTE", image(3, 8, 0)},
      {"unknown colour type", image(5, 8, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(DecodePng(c.bytes.data(), c.bytes.size()));
  }
  // Too few rows in the data, and a filter type that does not exist.
  PngWriter shortData(2, 2, 2);
  // The header promises two rows but the data holds only one seven-byte row.
  shortData.Data(row);
  std::vector<uint8_t> bytes = shortData.End();
  EXPECT_FALSE(DecodePng(bytes.data(), bytes.size()));
  PngWriter badFilter(2, 1, 2);
  // Filter types run from 0 to 4, so a row starting with 5 must be refused.
  badFilter.Data(Bytes({5, 1, 2, 3, 4, 5, 6}));
  bytes = badFilter.End();
  EXPECT_FALSE(DecodePng(bytes.data(), bytes.size()));
  // A null pointer with zero size is refused rather than read.
  EXPECT_FALSE(DecodePng(nullptr, 0));
}

}  // namespace
