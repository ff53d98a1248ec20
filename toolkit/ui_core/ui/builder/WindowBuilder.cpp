/*
 * Builds a WindowLayout's control tree from a parsed Window element, creating each control through
 * the shared ControlFactory, so a name registered there by a backend is accepted. Build first
 * registers the named Class children in the layout's scope. It then hands the children in order to
 * the recursive BuildControl and keeps the first that yields a control as the root; every control
 * in that tree gets the layout's scope.
 */
#include "ui/builder/WindowBuilder.h"

#include "ui/builder/ControlFactory.h"
#include "ui/controls/Box.h"
#include "ui/markup/AttributeList.h"

namespace ui {

namespace {

// Depth is bounded by the parser's nesting limit.
std::unique_ptr<Control> BuildControl(const XmlElement& element, const StyleScope* scope) {
  std::unique_ptr<Control> control = WindowBuilder::CreateControl(element.name, scope);
  if (!control) return nullptr;
  for (const XmlAttribute& a : element.attributes) control->SetAttribute(a.name, a.value);
  // Recursion only enters boxes, so the children of any other control are dropped.
  if (Box* box = dynamic_cast<Box*>(control.get())) {
    for (const XmlElement& child : element.children) {
      if (std::unique_ptr<Control> built = BuildControl(child, scope)) box->AddChild(std::move(built));
    }
  }
  return control;
}

}  // namespace

std::unique_ptr<Control> WindowBuilder::CreateControl(std::string_view elementName, const StyleScope* scope) {
  return ControlFactory::Instance().Create(elementName, scope);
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
      if (const std::string* name = child.FindAttribute("name")) {
        layout->scope().AddWindowClass(*name, ClassAttributeList(child));
      }
    }
  }
  for (const XmlElement& child : window.children) {
    // A Class element gives null here unless a creator is registered under that name, so the loop
    // normally passes over it.
    if (std::unique_ptr<Control> root = BuildControl(child, &layout->scope())) {
      layout->SetRoot(std::move(root));
      return layout;
    }
  }
  if (error) *error = "Window holds no control";
  return nullptr;
}

}  // namespace ui
