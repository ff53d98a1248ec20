/*
 * Works out where an image's pixels go. ImageSourceRect clamps the wanted part of the file to the
 * image, ImageDestRect places the drawing area relative to the control, and SliceImage cuts both
 * into up to nine matching slices, repeating the middle ones when tiled, as source/destination
 * pairs for a canvas to copy.
 */
#include "ui/paint/ImageGeometry.h"

#include <algorithm>

namespace ui {

namespace {

// One axis of the nine slices: the three spans of source and destination.
struct AxisSlices {
  // Four edges per axis: outer start, end of the first corner, start of the second, outer end;
  // slice i lies between edges i and i+1.
  int src[4];
  int dst[4];
};

AxisSlices SliceAxis(int srcLo, int srcHi, int dstLo, int dstHi, int cornerLo, int cornerHi) {
  const int srcLen = std::max(0, srcHi - srcLo);
  const int dstLen = std::max(0, dstHi - dstLo);
  // Corners are kept whole unless they would meet in the source or in the
  // destination; then both shrink to half of the shorter length.
  int lo = std::max(0, cornerLo);
  int hi = std::max(0, cornerHi);
  const int limit = std::min(srcLen, dstLen);
  // Corners 5 and 1 with lengths 10 and 4: limit 4, lo becomes 2 and hi stays 1, so the corners
  // never overlap.
  if (lo + hi > limit) {
    lo = std::min(lo, limit / 2);
    hi = std::min(hi, limit - lo);
  }
  return AxisSlices{{srcLo, srcLo + lo, srcHi - hi, srcHi}, {dstLo, dstLo + lo, dstHi - hi, dstHi}};
}

}  // namespace

UiRect ImageSourceRect(const ImageString& image, UiSize imageSize) {
  UiRect full{0, 0, imageSize.cx, imageSize.cy};
  if (!image.source) return full;
  UiRect r = *image.source;
  r.left = std::clamp(r.left, 0, imageSize.cx);
  // Right never falls below left, so a source of 50..20 on a 100-wide image becomes 50..50, empty.
  r.right = std::clamp(r.right, r.left, imageSize.cx);
  r.top = std::clamp(r.top, 0, imageSize.cy);
  r.bottom = std::clamp(r.bottom, r.top, imageSize.cy);
  return r;
}

UiRect ImageDestRect(const ImageString& image, const UiRect& control) {
  if (!image.dest) return control;
  const UiRect& d = *image.dest;
  // dest edges are offsets from the control's top-left and are not clamped: 0,0,10,10 on a control
  // at 100,50 gives 100,50,110,60.
  return UiRect{control.left + d.left, control.top + d.top, control.left + d.right, control.top + d.bottom};
}

std::vector<ImagePiece> SliceImage(const UiRect& source, const UiRect& dest, const UiRect& corner, bool xtiled,
                                   bool ytiled) {
  std::vector<ImagePiece> pieces;
  if (source.Width() <= 0 || source.Height() <= 0 || dest.Width() <= 0 || dest.Height() <= 0) return pieces;
  const AxisSlices x = SliceAxis(source.left, source.right, dest.left, dest.right, corner.left, corner.right);
  const AxisSlices y = SliceAxis(source.top, source.bottom, dest.top, dest.bottom, corner.top, corner.bottom);
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      UiRect s{x.src[col], y.src[row], x.src[col + 1], y.src[row + 1]};
      UiRect d{x.dst[col], y.dst[row], x.dst[col + 1], y.dst[row + 1]};
      // Zero-width corners make empty slices, which are dropped.
      if (s.Width() <= 0 || s.Height() <= 0 || d.Width() <= 0 || d.Height() <= 0) continue;
      const bool tileX = xtiled && col == 1;
      const bool tileY = ytiled && row == 1;
      if (!tileX && !tileY) {
        pieces.push_back(ImagePiece{s, d});
        continue;
      }
      // Copies at source size along the tiled axes, the last one cut.
      const int stepX = tileX ? s.Width() : d.Width();
      const int stepY = tileY ? s.Height() : d.Height();
      for (int top = d.top; top < d.bottom; top += stepY) {
        for (int left = d.left; left < d.right; left += stepX) {
          UiRect pd{left, top, std::min(left + stepX, d.right), std::min(top + stepY, d.bottom)};
          UiRect ps = s;
          if (tileX) ps.right = ps.left + pd.Width();
          if (tileY) ps.bottom = ps.top + pd.Height();
          pieces.push_back(ImagePiece{ps, pd});
        }
      }
    }
  }
  return pieces;
}

}  // namespace ui
