// A label that reacts to the mouse and reports clicks; its text is centred.
#pragma once

#include "ui/controls/Label.h"

namespace ui {

class Button : public Label {
 public:
  explicit Button(const StyleScope* scope) : Label(scope) {
    SetTextAlignment(HorAlign::kCenter, VerAlign::kCenter);
  }
  const char* TypeName() const override { return "Button"; }
};

}  // namespace ui
