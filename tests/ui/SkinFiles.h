// The real skin read from the source tree, for the host build of the
// toolkit's core: the global resources, the window layouts and the image
// sizes, without the Windows backend's archive reader. The text box is a
// backend control; here a plain control with the same attributes stands in
// for it, which lays out alike (its size comes from the layout file).
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "ui/builder/ControlFactory.h"
#include "ui/builder/WindowBuilder.h"
#include "ui/markup/XmlParser.h"
#include "ui/skin/GlobalResources.h"
#include "ui/skin/SkinPath.h"

namespace ui::testing_support {

class SkinFiles {
 public:
  static void Open() {
    ControlFactory& factory = ControlFactory::Instance();
    if (!factory.IsRegistered("RichEdit"))
      factory.Register("RichEdit", [](const StyleScope* scope) { return std::make_unique<Control>(scope); });
    std::string text;
    XmlElement global;
    ASSERT_TRUE(Read("global.xml", &text));
    ASSERT_TRUE(XmlParser::Parse(text, &global));
    Resources().Clear();
    Resources().Load(global, true);
  }

  static std::unique_ptr<WindowLayout> LoadLayout(const std::string& folder, const std::string& file) {
    std::string text;
    XmlElement root;
    std::string error;
    EXPECT_TRUE(Read(folder + "/" + file, &text)) << file;
    XmlParseResult parsed = XmlParser::Parse(text, &root);
    EXPECT_TRUE(parsed) << parsed.Description() << " at " << parsed.offset;
    auto layout = WindowBuilder::Build(root, &Resources(), &error);
    EXPECT_NE(layout, nullptr) << error;
    return layout;
  }

  // Width and height from the PNG header (signature, then the IHDR chunk).
  static std::optional<UiSize> ImageSize(const std::string& folder, const std::string& file) {
    std::string bytes;
    if (!Read(folder + "/" + file, &bytes) || bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n", 8) != 0)
      return std::nullopt;
    auto be32 = [&](size_t at) {
      return static_cast<int>((static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) << 24) |
                              (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 16) |
                              (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 8) |
                              static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])));
    };
    return UiSize{be32(16), be32(20)};
  }

 private:
  static GlobalResources& Resources() {
    static GlobalResources resources;
    return resources;
  }
  // A skin path as the archive names it ("zelqa/../public/x.png"), read
  // from the theme folder of the source tree.
  static bool Read(const std::string& path, std::string* out) {
    std::ifstream in(std::string(LUMIVANE_SKIN_DIR) + "/" + ToEntryName(path), std::ios::binary);
    if (!in) return false;
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
  }
};

}  // namespace ui::testing_support
