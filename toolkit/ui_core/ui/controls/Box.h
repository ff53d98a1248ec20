// A container that stacks its children vertically (VBox) or horizontally
// (HBox). It owns its children; their order is document order.
#pragma once

#include <memory>
#include <vector>

#include "ui/controls/Control.h"

namespace ui {

class Box : public Control {
 public:
  enum class Axis { kVertical, kHorizontal };

  Box(const StyleScope* scope, Axis axis);

  const char* TypeName() const override { return axis_ == Axis::kVertical ? "VBox" : "HBox"; }
  bool SetAttribute(std::string_view name, std::string_view value) override;

  Axis axis() const { return axis_; }
  // Space kept free inside the box around its children.
  const UiRect& padding() const { return rules_.padding; }
  // Space between neighbouring children along the axis.
  int childMargin() const { return rules_.childMargin; }
  const StackRules* stackRules() const override { return &rules_; }

  // Appends a child (after the existing ones) and returns it.
  Control* AddChild(std::unique_ptr<Control> child);
  size_t ChildCount() const override { return children_.size(); }
  // The child at `index` in document order, or null when out of range.
  Control* ChildAt(size_t index) const override { return index < children_.size() ? children_[index].get() : nullptr; }

 private:
  Axis axis_;
  StackRules rules_;
  std::vector<std::unique_ptr<Control>> children_;
};

}  // namespace ui
