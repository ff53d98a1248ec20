/*
 * Turns a parsed Window element into a WindowLayout that holds a control tree. Build applies the
 * window's attributes, registers each named Class child in the layout's scope, then tries the
 * children in order and keeps the first that yields a control as the root. BuildControl creates a
 * control from its element name through CreateControl's fixed list, applies its attributes in
 * document order, and for a Box recurses into its children, adding each one that builds. Elements
 * naming no known control are dropped along with their subtree.
 */
#include "ui/markup/WindowBuilder.h"

#include "ui/controls/Box.h"
#include "ui/controls/Button.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/Label.h"
#include "ui/controls/Progress.h"
#include "ui/controls/RichEdit.h"
#include "ui/markup/AttributeList.h"

namespace ui {

namespace {

// Depth is bounded by the parser's nesting limit.
std::unique_ptr<Control> BuildControl(const XmlElement& element, const StyleScope* scope) {
  std::unique_ptr<Control> control = WindowBuilder::CreateControl(element.name, scope);
  if (!control) return nullptr;
  for (const XmlAttribute& a : element.attributes) control->SetAttribute(a.name, a.value);
  // Only boxes take children; the children of any other control are ignored.
  if (Box* box = dynamic_cast<Box*>(control.get())) {
    for (const XmlElement& child : element.children) {
      if (std::unique_ptr<Control> built = BuildControl(child, scope)) box->AddChild(std::move(built));
    }
  }
  return control;
}

}  // namespace

std::unique_ptr<Control> WindowBuilder::CreateControl(std::string_view elementName, const StyleScope* scope) {
  if (elementName == "VBox") return std::make_unique<Box>(scope, Box::Axis::kVertical);
  if (elementName == "HBox") return std::make_unique<Box>(scope, Box::Axis::kHorizontal);
  if (elementName == "Control") return std::make_unique<Control>(scope);
  if (elementName == "Label") return std::make_unique<Label>(scope);
  if (elementName == "Button") return std::make_unique<Button>(scope);
  if (elementName == "CheckBox") return std::make_unique<CheckBox>(scope);
  if (elementName == "Progress") return std::make_unique<Progress>(scope);
  if (elementName == "RichEdit") return std::make_unique<RichEdit>(scope);
  return nullptr;
}

std::unique_ptr<WindowLayout> WindowBuilder::Build(const XmlElement& window, const GlobalResources* global,
                                                   std::string* error) {
  if (window.name != "Window") {
    if (error) *error = "Root element is not Window";
    return nullptr;
  }
  auto layout = std::make_unique<WindowLayout>(global);
  for (const XmlAttribute& a : window.attributes) layout->SetWindowAttribute(a.name, a.value);
  // Window classes first, so a control may name a class defined after it.
  for (const XmlElement& child : window.children) {
    if (child.name == "Class") {
      // A Class without a name attribute is skipped.
      if (const std::string* name = child.FindAttribute("name")) {
        layout->scope().AddWindowClass(*name, ClassAttributeList(child));
      }
    }
  }
  for (const XmlElement& child : window.children) {
    // Class elements give null here and are passed over; children after the first built control
    // are never built.
    if (std::unique_ptr<Control> root = BuildControl(child, &layout->scope())) {
      layout->SetRoot(std::move(root));
      return layout;
    }
  }
  if (error) *error = "Window holds no control";
  return nullptr;
}

}  // namespace ui
