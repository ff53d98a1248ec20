// Fuzz target: a layout file as the toolkit reads it. The text is parsed,
// loaded as a skin's global tables, built into a window's control tree with
// the real skin's tables and laid out, so the parser, the window builder,
// every attribute a control reads and the box layout all see the input.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ui/builder/ControlFactory.h"
#include "ui/builder/WindowBuilder.h"
#include "ui/layout/BoxLayout.h"
#include "ui/markup/XmlParser.h"
#include "ui/skin/GlobalResources.h"

namespace {

const ui::GlobalResources& RealSkinTables() {
  static const ui::GlobalResources* tables = [] {
    auto* resources = new ui::GlobalResources;
    std::ifstream in(std::string(LUMIVANE_SKIN_DIR) + "/global.xml", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ui::XmlElement global;
    if (ui::XmlParser::Parse(text, &global)) resources->Load(global, true);
    // The text box is a backend control; a plain control stands in for it,
    // as in the host build's layout tests.
    ui::ControlFactory& factory = ui::ControlFactory::Instance();
    if (!factory.IsRegistered("RichEdit"))
      factory.Register("RichEdit", [](const ui::StyleScope* scope) { return std::make_unique<ui::Control>(scope); });
    return resources;
  }();
  return *tables;
}

ui::UiSize Measure(std::string_view text, const std::string&, bool, int maxWidth) {
  int width = static_cast<int>(text.size() % 4096) * 7;
  int height = 17;
  if (maxWidth > 0 && width > maxWidth) {
    height *= 1 + width / maxWidth;
    width = maxWidth;
  }
  return ui::UiSize{width, height};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ui::GlobalResources& tables = RealSkinTables();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ui::XmlElement root;
  if (!ui::XmlParser::Parse(text, &root)) return 0;

  // The same document read as a skin's global tables.
  ui::GlobalResources global;
  global.Load(root, size % 2 == 0);
  for (const ui::XmlElement& child : root.children)
    if (const std::string* name = child.FindAttribute("name")) global.Color(*name);

  std::string error;
  std::unique_ptr<ui::WindowLayout> window = ui::WindowBuilder::Build(root, &tables, &error);
  if (!window) return 0;
  ui::BoxLayout engine(ui::LayoutDelegate{Measure, [](const std::string& file) -> std::optional<ui::UiSize> {
                                            if (file.empty()) return std::nullopt;
                                            return ui::UiSize{static_cast<int>(file.size() * 3), 20};
                                          }});
  const ui::UiSize windowSize = window->WindowSize();
  engine.CalculateProposedLayout(*window->shadowBox(), ui::UiRect{0, 0, windowSize.cx, windowSize.cy});
  return 0;
}
