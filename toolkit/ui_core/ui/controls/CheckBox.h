// A button with a selected state and a second set of state images used while
// it is selected. It starts unselected; each click toggles it before the
// click handlers run.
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
    NotifyAccessible(AccessibleEvent::kStateChange);
  }
  bool AccessibleChecked() const override { return selected_; }
  const ImageString& selectedImage(ControlState s) const { return selectedImages_[static_cast<int>(s)]; }

  // Falls back to the selected images when the box has no ordinary ones.
  const ImageString* SizingImage() const override;
  bool HasHotLook() const override;
  // The box shows its text beside its box image: it is as wide as that
  // text (on one line) and its padding when that is wider than the frame,
  // so the whole text can be read.
  UiSize MeasureFramed(const LayoutDelegate& delegate, UiSize frame) const override;

 protected:
  AccessibleRole DefaultAccessibleRole() const override { return AccessibleRole::kCheckBox; }
  void Click() override;
  // A selected box draws its selected images in place of the others. An
  // image without a dest keeps its source size at the left rather than
  // being stretched under the text.
  void PaintStateImages(Canvas& canvas) override;

 private:
  bool selected_ = false;
  std::array<ImageString, 4> selectedImages_;
};

}  // namespace ui
