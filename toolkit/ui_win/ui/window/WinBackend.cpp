/*
 * Registers the RichEdit text box with the control factory; a repeated call finds the name
 * registered and returns.
 */
#include "ui/window/WinBackend.h"

#include "ui/builder/ControlFactory.h"
#include "ui/richedit/RichEdit.h"

namespace ui {

void WinBackend::RegisterControls() {
  ControlFactory& factory = ControlFactory::Instance();
  if (factory.IsRegistered("RichEdit")) return;
  // Each creation builds a new RichEdit from the style scope the factory passes.
  factory.Register("RichEdit", [](const StyleScope* scope) { return std::make_unique<RichEdit>(scope); });
}

}  // namespace ui
