// A button with a selected state and a second set of state images used while
// it is selected. It starts unselected.
#pragma once

#include <array>

#include "ui/controls/Button.h"

namespace ui {

class CheckBox : public Button {
 public:
  explicit CheckBox(const StyleScope* scope) : Button(scope) {}

  const char* TypeName() const override { return "CheckBox"; }
  bool SetAttribute(std::string_view name, std::string_view value) override;

  bool selected() const { return selected_; }
  void SetSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    Invalidate();
  }
  const ImageString& selectedImage(ControlState s) const { return selectedImages_[static_cast<int>(s)]; }

  // Falls back to the selected images when the box has no ordinary ones.
  const ImageString* SizingImage() const override;
  bool HasHotLook() const override;

 private:
  bool selected_ = false;
  std::array<ImageString, 4> selectedImages_;
};

}  // namespace ui
