// Skin images decoded with GDI+, once per full path. The cache holds images
// weakly: an image lives while some window holds it and is decoded again
// only after every holder has let it go.
//
// Threading: UI thread only.
#pragma once

#include <memory>
#include <string>

#include "ui/core/Geometry.h"

namespace Gdiplus {
class Bitmap;
}

namespace ui {

class SkinImage {
 public:
  explicit SkinImage(std::unique_ptr<Gdiplus::Bitmap> bitmap);
  ~SkinImage();
  SkinImage(const SkinImage&) = delete;
  SkinImage& operator=(const SkinImage&) = delete;

  // Premultiplied 32-bit pixels, ready to draw.
  Gdiplus::Bitmap* bitmap() const { return bitmap_.get(); }
  UiSize size() const { return size_; }

 private:
  std::unique_ptr<Gdiplus::Bitmap> bitmap_;
  UiSize size_;
};

class ImageCache {
 public:
  // The image of `file`, named as in an image string relative to the skin
  // folder ("bt2.png", "../public/bk/bk_shadow.png"). Null when the file
  // cannot be read or decoded (nothing is drawn for it).
  static std::shared_ptr<SkinImage> Get(const std::string& skinFolder, const std::string& file);
  // How many decodes have happened; tells a test whether a path was shared.
  static int DecodeCount();
  // The number of images alive in the cache.
  static int LiveCount();
};

}  // namespace ui
