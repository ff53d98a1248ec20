#include "ui/layout/BoxLayout.h"

#include <algorithm>

#include "ui/layout/NormalizedGeometry.h"

namespace ui {

namespace {

// One dimension of a child as the box sees it.
struct AxisSize {
  bool stretch = false;
  long long px = 0;
};

long long ClampSize(long long v, int minSize, int maxSize) {
  if (v > maxSize) v = maxSize;
  if (v < minSize) v = minSize;
  return v < 0 ? 0 : v;
}

UiRect Intersect(const UiRect& a, const UiRect& b) {
  UiRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

enum class CrossAlign { kStart, kCenter, kEnd };

// A child's alignment across the box: its vertical alignment in a
// horizontal box, its horizontal one in a vertical box.
CrossAlign CrossAlignment(LayoutOrientation o, const Control& c) {
  if (o == LayoutOrientation::kHorizontal) {
    if (c.valign() == VerAlign::kCenter) return CrossAlign::kCenter;
    if (c.valign() == VerAlign::kBottom) return CrossAlign::kEnd;
  } else {
    if (c.halign() == HorAlign::kCenter) return CrossAlign::kCenter;
    if (c.halign() == HorAlign::kRight) return CrossAlign::kEnd;
  }
  return CrossAlign::kStart;
}

}  // namespace

const ProposedRect* ProposedLayout::Find(const Control* control) const {
  for (const ProposedRect& e : entries_) {
    if (e.control == control) return &e;
  }
  return nullptr;
}

EstimatedSize BoxLayout::EstimateSize(const Control& control) const {
  EstimatedSize est;
  if (const ImageString* image = control.SizingImage()) {
    if (image->source) {
      est.size = UiSize{std::max(0, image->source->Width()), std::max(0, image->source->Height())};
      // A state image's source is the control's whole size: buttons and
      // check boxes are cut to their frame. A background's source only
      // stands in for the image's size, so a fixed width drawn over with a
      // stretched frame (the install-path box) keeps its width.
      if (image != &control.bkImage()) {
        est.fromSource = true;
        est.size = control.MeasureFramed(delegate_, est.size);
        return est;
      }
    } else if (delegate_.imageSize) {
      if (std::optional<UiSize> s = delegate_.imageSize(image->file)) est.size = *s;
    }
  }
  const int availableWidth = control.width().IsFixed() ? control.width().pixels : -1;
  const UiSize content = control.MeasureContent(delegate_, availableWidth);
  est.size.cx = std::max(est.size.cx, content.cx);
  est.size.cy = std::max(est.size.cy, content.cy);
  return est;
}

UiSize BoxLayout::RequestedSize(const Control& control) const {
  const Length& w = control.width();
  const Length& h = control.height();
  EstimatedSize est;
  if (w.IsAuto() || h.IsAuto()) {
    est = EstimateSize(control);
    if (est.fromSource) return est.size;
  }
  UiSize r;
  r.cx = w.IsFixed() ? w.pixels : (w.IsAuto() ? est.size.cx : 0);
  r.cy = h.IsFixed() ? h.pixels : (h.IsAuto() ? est.size.cy : 0);
  return r;
}

ProposedLayout BoxLayout::CalculateProposedLayout(Control& root, const UiRect& bounds) const {
  ProposedLayout out;
  if (!root.visible()) return out;
  out.Add(ProposedRect{&root, bounds, bounds});
  LayoutBox(root, bounds, bounds, &out);
  return out;
}

void BoxLayout::ApplyLayout(const ProposedLayout& layout) {
  for (const ProposedRect& e : layout.entries()) e.control->SetRect(e.rect);
}

// Lays out the children of `control` if it stacks any, in the box's own
// terms (main along its axis, cross across it):
//
//   |pad| m.before [child] m.after |cm| m.before [stretch child] m.after |cm| ... |pad|
//
// Pass 1 adds up what the fixed and automatic children and all margins use.
// Pass 2 shares what is left among the stretch children: equal shares
// rounded down, never below 0, the remainder one pixel each to the first
// ones. Pass 3 places each child along the axis and across it by its
// alignment.
void BoxLayout::LayoutBox(Control& control, const UiRect& rect, const UiRect& clip, ProposedLayout* out) const {
  const StackRules* rules = control.stackRules();
  if (!rules) return;
  const LayoutOrientation o = rules->horizontal ? LayoutOrientation::kHorizontal : LayoutOrientation::kVertical;
  const NormalizedRect bounds = NormalizeRect(o, rect);
  const NormalizedInsets pad = NormalizeInsets(o, rules->padding);
  const long long mainStart = bounds.main.start + pad.mainBefore;
  const long long mainLength = std::max(0LL, bounds.main.end - pad.mainAfter - mainStart);
  const long long crossStart = bounds.cross.start + pad.crossBefore;
  const long long crossLength = std::max(0LL, bounds.cross.end - pad.crossAfter - crossStart);
  const long long childMargin = rules->childMargin;

  struct Item {
    Control* control;
    MainCross<AxisSize> size;
    MainCross<int> minSize;
    MainCross<int> maxSize;
    NormalizedInsets margin;
  };
  std::vector<Item> items;
  for (size_t i = 0; i < control.ChildCount(); ++i) {
    Control* child = control.ChildAt(i);
    if (!child->visible()) continue;
    UiSize req = RequestedSize(*child);
    // A source size replaces the rules of both dimensions.
    bool sourceSized = (child->width().IsAuto() || child->height().IsAuto()) && EstimateSize(*child).fromSource;
    AxisSize w{!sourceSized && child->width().IsStretch(), ClampSize(req.cx, child->minWidth(), child->maxWidth())};
    AxisSize h{!sourceSized && child->height().IsStretch(), ClampSize(req.cy, child->minHeight(), child->maxHeight())};
    items.push_back(Item{child, Normalize(o, w, h), Normalize(o, child->minWidth(), child->minHeight()),
                         Normalize(o, child->maxWidth(), child->maxHeight()), NormalizeInsets(o, child->margin())});
  }
  if (items.empty()) return;

  // Pass 1: used space.
  long long used = childMargin * static_cast<long long>(items.size() - 1);
  long long stretchCount = 0;
  for (const Item& item : items) {
    used += item.margin.mainBefore + item.margin.mainAfter;
    if (item.size.main.stretch) ++stretchCount;
    else used += item.size.main.px;
  }

  // Pass 2: shares of the stretch children.
  long long left = mainLength - used;
  long long share = 0;
  long long extra = 0;
  if (stretchCount > 0 && left > 0) {
    share = left / stretchCount;
    extra = left - share * stretchCount;
  }

  // Pass 3: placement.
  long long pos = mainStart;
  for (Item& item : items) {
    pos += item.margin.mainBefore;
    long long mainSize = item.size.main.px;
    if (item.size.main.stretch) {
      mainSize = share + (extra > 0 ? 1 : 0);
      if (extra > 0) --extra;
      mainSize = ClampSize(mainSize, item.minSize.main, item.maxSize.main);
    }
    const long long crossSpace = crossLength - item.margin.crossBefore - item.margin.crossAfter;
    const long long crossSize = item.size.cross.stretch ? std::max(0LL, crossSpace) : item.size.cross.px;
    long long crossPos = crossStart + item.margin.crossBefore;
    switch (CrossAlignment(o, *item.control)) {
      case CrossAlign::kStart:
        break;
      case CrossAlign::kCenter:
        crossPos = crossStart + item.margin.crossBefore + (crossSpace - crossSize) / 2;
        break;
      case CrossAlign::kEnd:
        crossPos = crossStart + crossLength - item.margin.crossAfter - crossSize;
        break;
    }

    const UiRect r = DenormalizeRect(o, NormalizedRect{Span{pos, pos + mainSize}, Span{crossPos, crossPos + crossSize}});
    const UiRect childClip = Intersect(r, clip);
    out->Add(ProposedRect{item.control, r, childClip});
    LayoutBox(*item.control, r, childClip, out);
    pos += mainSize + item.margin.mainAfter + childMargin;
  }
}

}  // namespace ui
