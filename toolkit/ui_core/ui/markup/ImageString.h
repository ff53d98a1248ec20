// Image attribute values: a plain relative path ("bg.png") or a list of
// key='value' pairs ("file='bt2.png' source='0,0,219,64'").
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ui/core/Geometry.h"

namespace ui {

struct ImageString {
  std::string text;              // the attribute value as written
  std::string file;              // the image file, relative to the product folder
  std::optional<UiRect> source;  // part of the file to use; unset: all of it
  std::optional<UiRect> dest;    // where to draw, relative to the control; unset: all of it
  UiRect corner;                 // nine-slice borders in source pixels
  int fade = 255;
  bool xtiled = false;
  bool ytiled = false;
  bool destScale = true;
  int playCount = -1;

  bool empty() const { return file.empty(); }
};

// Reads an image string. The whole text is first taken as the file name, then
// the pairs are read from the left. A pair whose value has no closing quote
// is dropped together with everything after it; a pair with an empty value
// is skipped; reading also ends when a closing quote is not followed by a
// blank. Unknown keys are ignored.
ImageString ParseImageString(std::string_view text);

}  // namespace ui
