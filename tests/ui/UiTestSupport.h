// Shared pieces of the toolkit tests: a text measure that needs no font and
// a builder from layout text.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "ui/builder/WindowBuilder.h"
#include "ui/core/LayoutDelegate.h"
#include "ui/markup/XmlParser.h"

namespace ui::testing_support {

// 7 pixels per ASCII character and 14 per other character, 17 high: enough
// to tell text sizes apart without a font.
inline UiSize FakeMeasure(std::string_view text, const std::string&, bool, int) {
  int width = 0;
  for (unsigned char c : text) {
    if (c < 0x80) width += 7;
    else if ((c & 0xC0) == 0xC0) width += 14;  // first byte of a UTF-8 sequence
  }
  return UiSize{width, 17};
}

inline std::unique_ptr<WindowLayout> BuildLayout(const std::string& xml, const GlobalResources* global) {
  XmlElement root;
  XmlParseResult r = XmlParser::Parse(xml, &root);
  EXPECT_TRUE(r) << r.Description() << " at " << r.offset;
  std::string error;
  auto layout = WindowBuilder::Build(root, global, &error);
  EXPECT_NE(layout, nullptr) << error;
  return layout;
}

}  // namespace ui::testing_support
