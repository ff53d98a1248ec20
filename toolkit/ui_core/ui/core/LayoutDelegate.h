// What the layout needs from the outside world, passed in so that the layout
// stays a pure computation: text measurement (the renderer's fonts) and
// image sizes (the skin's files).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ui/core/Geometry.h"

namespace ui {

struct LayoutDelegate {
  // The size of `text` drawn in font `fontId` (empty: the default font). A
  // multi-line text wraps at `maxWidth` when it is above 0.
  std::function<UiSize(std::string_view text, const std::string& fontId, bool singleLine, int maxWidth)> measureText;
  // The pixel size of an image file named as in an image string, or nullopt
  // when it cannot be loaded.
  std::function<std::optional<UiSize>(const std::string& file)> imageSize;
};

}  // namespace ui
