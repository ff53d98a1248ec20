#include "ui/controls/CheckBox.h"

namespace ui {

bool CheckBox::SetAttribute(std::string_view name, std::string_view value) {
  static constexpr std::string_view kNames[4] = {"selectednormalimage", "selectedhotimage", "selectedpushedimage",
                                                 "selecteddisabledimage"};
  if (name == "selected") {
    selected_ = ParseBool(value);
    Invalidate();
    return true;
  }
  for (int i = 0; i < 4; ++i) {
    if (name == kNames[i]) {
      selectedImages_[i] = ParseImageString(value);
      Invalidate();
      return true;
    }
  }
  return Button::SetAttribute(name, value);
}

bool CheckBox::HasHotLook() const {
  return Button::HasHotLook() || !selectedImage(ControlState::kHot).empty();
}

const ImageString* CheckBox::SizingImage() const {
  if (const ImageString* image = Button::SizingImage()) return image;
  for (const ImageString& image : selectedImages_) {
    if (!image.empty()) return &image;
  }
  return nullptr;
}

}  // namespace ui
