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

 protected:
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
