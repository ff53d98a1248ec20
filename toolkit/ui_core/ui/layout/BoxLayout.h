// The layout of a control tree: every visible control's rectangle, computed
// from the size rules alone. CalculateProposedLayout is a pure function of
// the tree, the bounds and the delegate; ApplyLayout stores its result in
// the controls. Drawing uses the stored rectangles.
#pragma once

#include <vector>

#include "ui/controls/Control.h"
#include "ui/core/LayoutDelegate.h"

namespace ui {

struct ProposedRect {
  Control* control;
  UiRect rect;  // where the control lies, in the root's coordinates
  UiRect clip;  // the part of it that is drawn: its rect within every ancestor's
};

class ProposedLayout {
 public:
  // Entries of the visible controls in document order.
  const std::vector<ProposedRect>& entries() const { return entries_; }
  // The entry of `control`, or null when it was not laid out (invisible
  // itself or inside an invisible box).
  const ProposedRect* Find(const Control* control) const;
  void Add(const ProposedRect& entry) { entries_.push_back(entry); }

 private:
  std::vector<ProposedRect> entries_;
};

// An estimated size; `fromSource` tells that it is the size of the sizing
// image's source rectangle, which replaces both dimensions of the control.
struct EstimatedSize {
  UiSize size;
  bool fromSource = false;
};

class BoxLayout {
 public:
  explicit BoxLayout(LayoutDelegate delegate) : delegate_(std::move(delegate)) {}

  // Lays out `root` in `bounds` (the root fills them) and everything visible
  // below it. The tree is not changed.
  ProposedLayout CalculateProposedLayout(Control& root, const UiRect& bounds) const;

  // Stores each entry's rectangle in its control.
  static void ApplyLayout(const ProposedLayout& layout);

  // The automatic size of a control:
  //   1. a `source` rectangle on a state image (the sizing image when there
  //      is no background) gives its size, final, for both dimensions;
  //   2. otherwise the image's size: a background's source size, or the
  //      image file's size if it loads;
  //      The control may widen a source size (MeasureFramed: a check box's
  //      text beside its box);
  //   3. at least the control's measured content (MeasureContent: a text
  //      control's text plus text padding).
  // A control without text or image estimates to 0 by 0.
  EstimatedSize EstimateSize(const Control& control) const;

  // The width and height a child of a box asks for: fixed values as given,
  // automatic ones estimated (a source size replacing both), stretch ones 0.
  UiSize RequestedSize(const Control& control) const;

 private:
  void LayoutBox(Control& box, const UiRect& rect, const UiRect& clip, ProposedLayout* out) const;

  LayoutDelegate delegate_;
};

}  // namespace ui
