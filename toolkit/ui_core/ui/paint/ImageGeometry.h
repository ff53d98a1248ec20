// Where the parts of a skin image go: the pure geometry behind drawing an
// image string (source, dest, nine-slice corner, tiling). The painter turns
// each piece into one GDI+ draw call.
#pragma once

#include <vector>

#include "ui/core/Geometry.h"
#include "ui/markup/ImageString.h"

namespace ui {

struct ImagePiece {
  UiRect source;  // in image pixels
  UiRect dest;    // in window pixels
};

// The source rectangle of `image` within a file of `imageSize`: its `source`
// pair cut to the file, or the whole file when it has none.
UiRect ImageSourceRect(const ImageString& image, UiSize imageSize);

// The destination of `image` on a control placed at `control`: its `dest`
// pair moved to the control's top-left corner, or the whole control.
UiRect ImageDestRect(const ImageString& image, const UiRect& control);

// Splits a drawing of `source` onto `dest` into pieces:
//
//   +----+-----------+----+   corners unscaled,
//   | c  |   edge    | c  |   edges stretched along their length,
//   +----+-----------+----+   the middle stretched both ways.
//   |edge|  middle   |edge|
//   +----+-----------+----+
//   | c  |   edge    | c  |
//   +----+-----------+----+
//
// A corner wider than half the source or destination is cut so the pieces
// never overlap; empty pieces are left out. With `xtiled`/`ytiled` the middle
// is repeated at its source size instead of stretched, the last copy cut.
std::vector<ImagePiece> SliceImage(const UiRect& source, const UiRect& dest, const UiRect& corner, bool xtiled,
                                   bool ytiled);

}  // namespace ui
