/*
 * Holds the process-wide table from layout element names to creator functions. The single table is
 * built on first use of Instance, with the core controls already in it; Register adds an entry or
 * overwrites one of the same name, and Create looks up a name and calls its creator with the style
 * scope. The map's transparent comparator lets lookups take a string_view without building a
 * string.
 */
#include "ui/builder/ControlFactory.h"

#include "ui/controls/Box.h"
#include "ui/controls/Button.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/Label.h"
#include "ui/controls/Progress.h"

namespace ui {

namespace {

template <typename T>
ControlFactory::Creator Plain() {
  return [](const StyleScope* scope) { return std::make_unique<T>(scope); };
}

}  // namespace

ControlFactory::ControlFactory() {
  Register("Control", Plain<Control>());
  Register("VBox", [](const StyleScope* scope) { return std::make_unique<Box>(scope, Box::Axis::kVertical); });
  Register("HBox", [](const StyleScope* scope) { return std::make_unique<Box>(scope, Box::Axis::kHorizontal); });
  Register("Label", Plain<Label>());
  Register("Button", Plain<Button>());
  Register("CheckBox", Plain<CheckBox>());
  Register("Progress", Plain<Progress>());
}

ControlFactory& ControlFactory::Instance() {
  static ControlFactory factory;
  return factory;
}

void ControlFactory::Register(std::string elementName, Creator creator) {
  creators_[std::move(elementName)] = std::move(creator);
}

bool ControlFactory::IsRegistered(std::string_view elementName) const {
  return creators_.find(elementName) != creators_.end();
}

std::unique_ptr<Control> ControlFactory::Create(std::string_view elementName, const StyleScope* scope) const {
  auto it = creators_.find(elementName);
  // An empty creator is treated like an unregistered name.
  if (it == creators_.end() || !it->second) return nullptr;
  return it->second(scope);
}

}  // namespace ui
