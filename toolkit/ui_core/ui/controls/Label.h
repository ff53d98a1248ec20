// A control with a line (or lines) of text.
#pragma once

#include <string>

#include "ui/controls/Control.h"

namespace ui {

class Label : public Control {
 public:
  explicit Label(const StyleScope* scope);

  const char* TypeName() const override { return "Label"; }
  bool SetAttribute(std::string_view name, std::string_view value) override;

  // UTF-8 text, shown verbatim.
  const std::string& text() const { return text_; }
  // Setting the text it already shows draws nothing again: progress
  // reports repeat the same text many times.
  void SetText(std::string_view text) {
    if (text_ == text) return;
    text_.assign(text);
    Invalidate();
    NotifyAccessible(AccessibleEvent::kNameChange);
  }
  // The font id; empty means the default font.
  const std::string& font() const { return font_; }
  uint32_t textColor(ControlState s) const { return textColors_[static_cast<int>(s)]; }
  const UiRect& textPadding() const { return textPadding_; }
  HorAlign textHorAlign() const { return textHorAlign_; }
  VerAlign textVerAlign() const { return textVerAlign_; }
  bool singleLine() const { return singleLine_; }
  bool endEllipsis() const { return endEllipsis_; }

  // Applies an `align` value: the words "left", "right", "top", "vcenter"
  // (else "center") and "bottom" are looked for in this order, each found
  // changing the alignment.
  void SetTextAlign(std::string_view words);

  bool HasHotLook() const override;

  // The text and its padding; the text wraps in the available width less
  // the padding when the label is multi-line. 0 by 0 without text.
  UiSize MeasureContent(const LayoutDelegate& delegate, int availableWidth) const override;

 protected:
  // A label with text reads as static text; an empty one (a picture) is
  // left out.
  AccessibleRole DefaultAccessibleRole() const override {
    return text_.empty() ? AccessibleRole::kNone : AccessibleRole::kStaticText;
  }
  std::string AccessibleText() const override { return text_; }

  // The text in its colour for the current state (hot faded in over normal
  // at hotAlpha()), inside the control less its text padding.
  void PaintContent(Canvas& canvas) override;
  // The measured text plus the text padding on both sides.
  UiSize MeasureTextWithPadding(const LayoutDelegate& delegate, bool singleLine, int maxWidth) const;

  void SetTextAlignment(HorAlign h, VerAlign v) {
    textHorAlign_ = h;
    textVerAlign_ = v;
  }

 private:
  std::string text_;
  std::string font_;
  std::array<uint32_t, 4> textColors_{};
  UiRect textPadding_;
  HorAlign textHorAlign_ = HorAlign::kLeft;
  VerAlign textVerAlign_ = VerAlign::kTop;
  bool singleLine_ = true;
  bool endEllipsis_ = true;
};

}  // namespace ui
