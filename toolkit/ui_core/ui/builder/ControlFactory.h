// Creates controls by the element name of a layout file. The core's
// controls are registered from the start; a backend adds its own (the
// Windows backend registers its text box) when it is set up, so the layout
// language never needs to know which library a control lives in.
//
// Threading: UI thread only (registration and creation alike).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "ui/controls/Control.h"

namespace ui {

class ControlFactory {
 public:
  using Creator = std::function<std::unique_ptr<Control>(const StyleScope* scope)>;

  // The process's registry, with the core's controls already in it:
  // Control, VBox, HBox, Label, Button, CheckBox, Progress.
  static ControlFactory& Instance();

  // Makes `elementName` create controls with `creator`, replacing an
  // earlier registration of the same name.
  void Register(std::string elementName, Creator creator);
  bool IsRegistered(std::string_view elementName) const;
  // A new control for an element name, or null when none is registered.
  std::unique_ptr<Control> Create(std::string_view elementName, const StyleScope* scope) const;

 private:
  ControlFactory();

  std::map<std::string, Creator, std::less<>> creators_;
};

}  // namespace ui
