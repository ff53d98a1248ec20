/*
 * Adds a selected state to a button: attributes fill a second set of four state images, Click
 * flips the state before the button's own click runs, and painting and sizing use those images in
 * place of the ordinary ones or after them.
 */
#include "ui/controls/CheckBox.h"

#include <algorithm>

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
  // A selected hot image alone is enough to give the box a hot look.
  return Button::HasHotLook() || !selectedImage(ControlState::kHot).empty();
}

void CheckBox::Click() {
  SetSelected(!selected_);
  Button::Click();
}

UiSize CheckBox::MeasureFramed(const LayoutDelegate& delegate, UiSize frame) const {
  // Without text, or a way to measure it, the frame size stands.
  if (text().empty() || !delegate.measureText) return frame;
  frame.cx = std::max(frame.cx, MeasureTextWithPadding(delegate, true, 0).cx);
  return frame;
}

void CheckBox::PaintStateImages(Canvas& canvas) {
  PaintStateLayers(
      canvas,
      [this](ControlState s) -> const ImageString& { return selected_ ? selectedImage(s) : stateImage(s); },
      [this](const ImageString& i) {
        const UiRect& r = rect();
        // An image with a dest, or with no source, fills the whole control; otherwise its source
        // size is clipped to the control, so a 16x16 source in a 100x20 control covers 16x16 at
        // the top-left.
        if (i.dest || !i.source) return r;
        return UiRect{r.left, r.top, std::min(r.right, r.left + i.source->Width()),
                      std::min(r.bottom, r.top + i.source->Height())};
      });
}

const ImageString* CheckBox::SizingImage() const {
  // Ordinary images come first; otherwise the first non-empty selected image, in array order,
  // sizes the box.
  if (const ImageString* image = Button::SizingImage()) return image;
  for (const ImageString& image : selectedImages_) {
    if (!image.empty()) return &image;
  }
  return nullptr;
}

}  // namespace ui
