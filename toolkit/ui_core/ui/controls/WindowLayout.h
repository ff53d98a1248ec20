// The control tree of one window as built from its layout file, with the
// window's own attributes and the shadow box put around the root.
//
//   +--------------- shadow box (window size) ---------------+
//   |  14 px shadow border                                   |
//   |   +--------------- root (content size) ------------+   |
//   |   |                                                |   |
//   |   +------------------------------------------------+   |
//   +--------------------------------------------------------+
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ui/controls/Box.h"
#include "ui/controls/StyleScope.h"

namespace ui {

class WindowLayout {
 public:
  static constexpr int kShadowWidth = 14;
  static constexpr const char* kShadowImage = "file='../public/bk/bk_shadow.png' corner='30,30,30,30'";

  explicit WindowLayout(const GlobalResources* global);
  ~WindowLayout();
  WindowLayout(const WindowLayout&) = delete;
  WindowLayout& operator=(const WindowLayout&) = delete;

  // The scope the window's controls resolve classes and colours in.
  StyleScope& scope() { return scope_; }
  const StyleScope& scope() const { return scope_; }

  // Applies one `Window` attribute (`size`, `caption`; others are ignored).
  void SetWindowAttribute(std::string_view name, std::string_view value);
  // Content size from `size`, without the shadow.
  const UiSize& contentSize() const { return contentSize_; }
  // The drag area inside the shadow: x from left to width - right, y from
  // top to bottom (bottom counted from the top edge).
  const UiRect& caption() const { return caption_; }

  // Makes `root` the window's root and wraps it in the shadow box.
  void SetRoot(std::unique_ptr<Control> root);
  // The first control of the layout, or null before SetRoot.
  Control* root() const { return root_; }
  // The window's root container: the shadow box holding the root, sized to
  // the content size plus the shadow on every side. Null before SetRoot.
  Box* shadowBox() const { return shadowBox_.get(); }
  // The window's full size, shadow included.
  UiSize WindowSize() const;
  // Whether a point (window coordinates) lies in the caption area.
  bool InCaption(int x, int y) const;

  // The last control named `name` in document order, or null. Several
  // controls may share a name; code always reaches the last of them.
  Control* FindControl(std::string_view name) const;
  // Calls `visit` with every control named `name`, in document order (a
  // name several pages share).
  void ForEachNamed(std::string_view name, const std::function<void(Control&)>& visit) const;
  template <typename T>
  T* Find(std::string_view name) const {
    return dynamic_cast<T*>(FindControl(name));
  }

 private:
  StyleScope scope_;
  UiSize contentSize_;
  UiRect caption_;
  std::unique_ptr<Box> shadowBox_;
  Control* root_ = nullptr;
};

}  // namespace ui
