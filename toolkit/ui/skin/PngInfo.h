// Reading an image's pixel size from its PNG header, without decoding it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "ui/core/Geometry.h"

namespace ui {

// Width and height from the IHDR chunk of PNG bytes; nullopt when the bytes
// are not a PNG file.
std::optional<UiSize> PngImageSize(const uint8_t* data, size_t size);

}  // namespace ui
