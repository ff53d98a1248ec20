/*
 * Maps layout attributes onto the text box's settings; each name it handles invalidates the
 * control, and any other name goes to Control::SetAttribute, whose result is returned as is.
 */
#include "ui/controls/RichEdit.h"

namespace ui {

RichEdit::RichEdit(const StyleScope* scope) : Control(scope) {
  textColor_ = ResolveColor("textdefaultcolor");
}

bool RichEdit::SetAttribute(std::string_view name, std::string_view value) {
  if (name == "text") {
    text_.assign(value);
    // Bumped as SetText does, so the text services notice the new text.
    ++textVersion_;
  }
  else if (name == "font") font_.assign(value);
  else if (name == "normaltextcolor") textColor_ = ResolveColor(value);
  else if (name == "multiline") multiLine_ = ParseBool(value);
  else if (name == "readonly") readOnly_ = ParseBool(value);
  else if (name == "vscrollbar") vScrollBar_ = ParseBool(value);
  else if (name == "wantreturnmsg") wantReturn_ = ParseBool(value);
  else if (name == "rich") rich_ = ParseBool(value);
  else return Control::SetAttribute(name, value);
  Invalidate();
  return true;
}

}  // namespace ui
