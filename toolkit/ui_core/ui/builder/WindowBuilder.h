// Builds a window's control tree from a parsed layout file.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "ui/controls/WindowLayout.h"
#include "ui/markup/XmlElement.h"

namespace ui {

class WindowBuilder {
 public:
  // Builds the tree of a `Window` root element: its attributes go to the
  // window in order, its `Class` children become window classes, and its
  // first control child (with everything inside) becomes the root. Each
  // control gets its attributes in document order, then its children, then
  // is added to its box. Unknown elements are skipped with their subtree;
  // children of a control that is not a box are ignored. Returns null and
  // sets `*error` when the root is not `Window` or holds no control.
  static std::unique_ptr<WindowLayout> Build(const XmlElement& window, const GlobalResources* global,
                                             std::string* error);

  // A new control for an element name from the control factory, or null
  // when no control of that name is registered (ControlFactory).
  static std::unique_ptr<Control> CreateControl(std::string_view elementName, const StyleScope* scope);
};

}  // namespace ui
