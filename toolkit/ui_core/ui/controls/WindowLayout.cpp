/*
 * WindowLayout owns the window's style scope, its content size and caption, and a vertical box
 * that pads the root by the shadow width on every side. Window attributes may come before or after
 * SetRoot. SetRoot sizes the box from the content size stored so far, and each later size resizes
 * it. Lookups by name walk the tree under the root, so they find nothing before SetRoot.
 */
#include "ui/controls/WindowLayout.h"

#include <vector>

namespace ui {

WindowLayout::WindowLayout(const GlobalResources* global) : scope_(global) {}

WindowLayout::~WindowLayout() = default;

void WindowLayout::SetWindowAttribute(std::string_view name, std::string_view value) {
  if (name == "size") {
    // Clamped to what a window can be (Windows keeps window extents within
    // 16-bit coordinates), so adding the shadow border cannot overflow.
    constexpr int kMaxExtent = 32767 - 2 * kShadowWidth;
    UiSize s = ParseSize(value);
    // A size of 40000 becomes 32739, and a negative size becomes 0.
    auto clamp = [](int v) { return v < 0 ? 0 : v > kMaxExtent ? kMaxExtent : v; };
    contentSize_ = UiSize{clamp(s.cx), clamp(s.cy)};
    if (shadowBox_) {
      shadowBox_->SetFixedWidth(contentSize_.cx + 2 * kShadowWidth);
      shadowBox_->SetFixedHeight(contentSize_.cy + 2 * kShadowWidth);
    }
  } else if (name == "caption") {
    caption_ = ParseRect(value);
  }
}

void WindowLayout::SetRoot(std::unique_ptr<Control> root) {
  shadowBox_ = std::make_unique<Box>(&scope_, Box::Axis::kVertical);
  const std::string pad = std::to_string(kShadowWidth);
  shadowBox_->SetAttribute("padding", pad + "," + pad + "," + pad + "," + pad);
  shadowBox_->SetAttribute("bkimage", kShadowImage);
  shadowBox_->SetFixedWidth(contentSize_.cx + 2 * kShadowWidth);
  shadowBox_->SetFixedHeight(contentSize_.cy + 2 * kShadowWidth);
  // The box takes ownership of the root, and root_ keeps the pointer that AddChild returns.
  root_ = shadowBox_->AddChild(std::move(root));
}

UiSize WindowLayout::WindowSize() const {
  return UiSize{contentSize_.cx + 2 * kShadowWidth, contentSize_.cy + 2 * kShadowWidth};
}

bool WindowLayout::InCaption(int x, int y) const {
  int cx = x - kShadowWidth;
  int cy = y - kShadowWidth;
  // The shadow is removed first. Caption right is an inset from the content's right edge, while
  // bottom is a y from the top. For example, caption 0,0,0,30 on content 400 wide covers x 0..399
  // and y 0..29.
  return cx >= caption_.left && cx < contentSize_.cx - caption_.right && cy >= caption_.top && cy < caption_.bottom;
}

Control* WindowLayout::FindControl(std::string_view name) const {
  Control* found = nullptr;
  // Each match overwrites found, so the last one in document order wins.
  ForEachNamed(name, [&found](Control& c) { found = &c; });
  return found;
}

void WindowLayout::ForEachNamed(std::string_view name, const std::function<void(Control&)>& visit) const {
  if (!root_) return;
  // Depth-first in document order without recursion.
  std::vector<Control*> pending{root_};
  while (!pending.empty()) {
    Control* c = pending.back();
    pending.pop_back();
    if (c->name() == name) visit(*c);
    // Children are pushed last-first so the first child is popped next, which keeps document
    // order.
    for (size_t i = c->ChildCount(); i > 0; --i) pending.push_back(c->ChildAt(i - 1));
  }
}

}  // namespace ui
