// Fuzz target: the value syntaxes of layout attributes, the attribute lists
// classes carry and the image string, each given the whole input as the
// attribute value a layout file could hold.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ui/markup/AttributeList.h"
#include "ui/markup/ImageString.h"
#include "ui/markup/ValueSyntax.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ui::ParseBool(text);
  ui::ParseInt(text);
  std::string_view rest;
  ui::ParseIntPrefix(text, &rest);
  if (rest.data() < text.data() || rest.data() + rest.size() > text.data() + text.size()) __builtin_trap();
  ui::ParseLength(text);
  ui::ParseRect(text);
  ui::ParseSize(text);
  ui::ParseArgb(text);
  ui::ParseAttributeList(text);
  const ui::ImageString image = ui::ParseImageString(text);
  // The file is the whole text or a value taken out of it.
  if (image.file.size() > text.size()) __builtin_trap();
  return 0;
}
