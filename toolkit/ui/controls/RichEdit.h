// A scrollable multi-line text box. This class holds its settings; the
// windowless rich-edit text services that show it are attached by the window.
#pragma once

#include <string>

#include "ui/controls/Control.h"

namespace ui {

class RichEdit : public Control {
 public:
  explicit RichEdit(const StyleScope* scope);

  const char* TypeName() const override { return "RichEdit"; }
  bool SetAttribute(std::string_view name, std::string_view value) override;

  const std::string& text() const { return text_; }
  void SetText(std::string_view text) {
    text_.assign(text);
    ++textVersion_;
    Invalidate();
  }
  // Grows by one with every SetText, so the text services see new text.
  unsigned textVersion() const { return textVersion_; }
  const std::string& font() const { return font_; }
  uint32_t textColor() const { return textColor_; }
  bool multiLine() const { return multiLine_; }
  bool readOnly() const { return readOnly_; }
  bool vScrollBar() const { return vScrollBar_; }
  bool wantReturn() const { return wantReturn_; }
  bool rich() const { return rich_; }

 private:
  std::string text_;
  std::string font_;
  uint32_t textColor_ = 0;
  bool multiLine_ = false;
  bool readOnly_ = false;
  bool vScrollBar_ = false;
  bool wantReturn_ = false;
  bool rich_ = false;
  unsigned textVersion_ = 0;
};

}  // namespace ui
