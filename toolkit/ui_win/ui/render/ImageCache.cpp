#include "ui/render/ImageCache.h"

#include <windows.h>
#include <gdiplus.h>
#include <shlwapi.h>

#include <cstring>
#include <map>
#include <optional>
#include <vector>

#include "base/ScopedComPtr.h"
#include "ui/resources/GlobalManager.h"
#include "ui/resources/Png.h"
#include "ui/skin/SkinPath.h"

namespace ui {

namespace {

struct CacheState {
  std::map<std::string, std::weak_ptr<SkinImage>> images;
  // Also by content: skins ship the same picture under several names (a
  // background per page), which then costs one decode and one bitmap.
  struct ByContent {
    std::vector<uint8_t> bytes;
    std::weak_ptr<SkinImage> image;
  };
  std::multimap<uint64_t, ByContent> byContent;
  int decodes = 0;
};

// FNV-1a: only picks the candidates, which are then compared in full.
uint64_t ContentHash(const std::vector<uint8_t>& bytes) {
  uint64_t h = 14695981039346656037ull;
  for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

CacheState& State() {
  static CacheState state;
  return state;
}

// A premultiplied bitmap holding `png`'s pixels.
std::unique_ptr<Gdiplus::Bitmap> ToBitmap(const DecodedPng& png) {
  auto bitmap = std::make_unique<Gdiplus::Bitmap>(png.width, png.height, PixelFormat32bppPARGB);
  if (bitmap->GetLastStatus() != Gdiplus::Ok) return nullptr;
  Gdiplus::Rect all(0, 0, png.width, png.height);
  Gdiplus::BitmapData data{};
  if (bitmap->LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat32bppPARGB, &data) != Gdiplus::Ok) return nullptr;
  for (int y = 0; y < png.height; ++y) {
    std::memcpy(static_cast<uint8_t*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride,
                png.pixels.data() + static_cast<size_t>(y) * png.width, static_cast<size_t>(png.width) * 4);
  }
  bitmap->UnlockBits(&data);
  return bitmap;
}

std::unique_ptr<Gdiplus::Bitmap> Decode(const std::vector<uint8_t>& bytes) {
  // The skin's own images are read here directly; the system's codecs only
  // for what this does not read.
  if (std::optional<DecodedPng> png = DecodePng(bytes.data(), bytes.size())) return ToBitmap(*png);
  nbase::ScopedComPtr<IStream> stream(SHCreateMemStream(bytes.data(), static_cast<UINT>(bytes.size())));
  if (!stream) return nullptr;
  std::unique_ptr<Gdiplus::Bitmap> decoded(Gdiplus::Bitmap::FromStream(stream.get()));
  if (!decoded || decoded->GetLastStatus() != Gdiplus::Ok) return nullptr;
  // The decoded bitmap reads from the stream for as long as it lives; a
  // premultiplied copy owns its pixels and is also the fastest to draw.
  const INT w = static_cast<INT>(decoded->GetWidth());
  const INT h = static_cast<INT>(decoded->GetHeight());
  if (w <= 0 || h <= 0) return nullptr;
  auto copy = std::make_unique<Gdiplus::Bitmap>(w, h, PixelFormat32bppPARGB);
  if (copy->GetLastStatus() != Gdiplus::Ok) return nullptr;
  {
    Gdiplus::Graphics g(copy.get());
    g.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
    g.DrawImage(decoded.get(), Gdiplus::Rect(0, 0, w, h), 0, 0, w, h, Gdiplus::UnitPixel);
  }
  return copy;
}

}  // namespace

SkinImage::SkinImage(std::unique_ptr<Gdiplus::Bitmap> bitmap) : bitmap_(std::move(bitmap)) {
  if (bitmap_) size_ = UiSize{static_cast<int>(bitmap_->GetWidth()), static_cast<int>(bitmap_->GetHeight())};
}

SkinImage::~SkinImage() = default;

std::shared_ptr<SkinImage> ImageCache::Get(const std::string& skinFolder, const std::string& file) {
  if (file.empty()) return nullptr;
  const std::string relative = JoinFolder("", skinFolder) + file;
  const SkinReader& reader = GlobalManager::Reader();
  // The key is the path the file is read from, so "../" spellings of one
  // file share a single image.
  const std::string key = ToEntryName(reader.FullPath(relative));
  CacheState& s = State();
  auto it = s.images.find(key);
  if (it != s.images.end()) {
    if (std::shared_ptr<SkinImage> alive = it->second.lock()) return alive;
  }
  std::vector<uint8_t> bytes;
  if (!reader.ReadBinary(relative, &bytes) || bytes.empty()) return nullptr;
  const uint64_t hash = ContentHash(bytes);
  auto [first, last] = s.byContent.equal_range(hash);
  for (auto same = first; same != last; ++same) {
    if (same->second.bytes != bytes) continue;
    if (std::shared_ptr<SkinImage> alive = same->second.image.lock()) {
      s.images[key] = alive;
      return alive;
    }
  }
  ++s.decodes;
  std::unique_ptr<Gdiplus::Bitmap> bitmap = Decode(bytes);
  if (!bitmap) return nullptr;
  auto image = std::make_shared<SkinImage>(std::move(bitmap));
  s.images[key] = image;
  // Entries of images that are gone are dropped as new ones come.
  for (auto entry = s.byContent.begin(); entry != s.byContent.end();) {
    entry = entry->second.image.expired() ? s.byContent.erase(entry) : std::next(entry);
  }
  s.byContent.emplace(hash, CacheState::ByContent{std::move(bytes), image});
  return image;
}

int ImageCache::DecodeCount() { return State().decodes; }

int ImageCache::LiveCount() {
  int n = 0;
  for (const auto& [key, weak] : State().images) n += weak.expired() ? 0 : 1;
  return n;
}

}  // namespace ui
