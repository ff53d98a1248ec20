#include "ui/layout/BoxLayout.h"

#include <algorithm>
#include <climits>

#include "ui/controls/Box.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/Label.h"

namespace ui {

namespace {

// One dimension of a child as the box sees it.
struct AxisSize {
  bool stretch = false;
  long long px = 0;
};

int ClampToInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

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
        // A check box shows its text beside the box, so it is as wide as
        // that text and its padding when that is wider than the box image:
        // "我已阅读并同意" is what the user consents to and must be seen.
        const auto* check = dynamic_cast<const CheckBox*>(&control);
        if (check && !check->text().empty() && delegate_.measureText) {
          const UiRect& pad = check->textPadding();
          const UiSize text = delegate_.measureText(check->text(), check->font(), true, 0);
          est.size.cx = std::max(est.size.cx, ClampToInt(static_cast<long long>(text.cx) + pad.left + pad.right));
        }
        return est;
      }
    } else if (delegate_.imageSize) {
      if (std::optional<UiSize> s = delegate_.imageSize(image->file)) est.size = *s;
    }
  }
  const Label* label = dynamic_cast<const Label*>(&control);
  if (label && !label->text().empty() && delegate_.measureText) {
    const UiRect& pad = label->textPadding();
    int maxWidth = 0;
    if (control.width().IsFixed()) maxWidth = std::max(0, control.width().pixels - pad.left - pad.right);
    UiSize text = delegate_.measureText(label->text(), label->font(), label->singleLine(), maxWidth);
    est.size.cx = std::max(est.size.cx, ClampToInt(static_cast<long long>(text.cx) + pad.left + pad.right));
    est.size.cy = std::max(est.size.cy, ClampToInt(static_cast<long long>(text.cy) + pad.top + pad.bottom));
  }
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

// Lays out the children of `control` if it is a box. For a horizontal box:
//
//   |pad| m.l [child] m.r |cm| m.l [stretch child] m.r |cm| ... |pad|
//
// Pass 1 adds up what the fixed and automatic children and all margins use.
// Pass 2 shares what is left among the stretch children: equal shares
// rounded down, never below 0, the remainder one pixel each to the first
// ones. Pass 3 places each child along the axis and across it by its
// alignment. A vertical box is the same with the axes swapped.
void BoxLayout::LayoutBox(Control& control, const UiRect& rect, const UiRect& clip, ProposedLayout* out) const {
  Box* box = dynamic_cast<Box*>(&control);
  if (!box) return;
  const bool horizontal = box->axis() == Box::Axis::kHorizontal;
  const UiRect& pad = box->padding();
  const long long contentLeft = static_cast<long long>(rect.left) + pad.left;
  const long long contentTop = static_cast<long long>(rect.top) + pad.top;
  const long long contentWidth = std::max(0LL, static_cast<long long>(rect.right) - pad.right - contentLeft);
  const long long contentHeight = std::max(0LL, static_cast<long long>(rect.bottom) - pad.bottom - contentTop);
  const long long mainStart = horizontal ? contentLeft : contentTop;
  const long long mainLength = horizontal ? contentWidth : contentHeight;
  const long long crossStart = horizontal ? contentTop : contentLeft;
  const long long crossLength = horizontal ? contentHeight : contentWidth;

  struct Item {
    Control* control;
    AxisSize main;
    AxisSize cross;
    long long mainBefore, mainAfter, crossBefore, crossAfter;
  };
  std::vector<Item> items;
  for (size_t i = 0; i < box->ChildCount(); ++i) {
    Control* child = box->ChildAt(i);
    if (!child->visible()) continue;
    UiSize req = RequestedSize(*child);
    // A source size replaces the rules of both dimensions.
    bool sourceSized = (child->width().IsAuto() || child->height().IsAuto()) && EstimateSize(*child).fromSource;
    AxisSize w{!sourceSized && child->width().IsStretch(), ClampSize(req.cx, child->minWidth(), child->maxWidth())};
    AxisSize h{!sourceSized && child->height().IsStretch(), ClampSize(req.cy, child->minHeight(), child->maxHeight())};
    const UiRect& m = child->margin();
    Item item{child, horizontal ? w : h, horizontal ? h : w, horizontal ? m.left : m.top,
              horizontal ? m.right : m.bottom, horizontal ? m.top : m.left, horizontal ? m.bottom : m.right};
    items.push_back(item);
  }
  if (items.empty()) return;

  // Pass 1: used space.
  long long used = static_cast<long long>(box->childMargin()) * static_cast<long long>(items.size() - 1);
  long long stretchCount = 0;
  for (const Item& item : items) {
    used += item.mainBefore + item.mainAfter;
    if (item.main.stretch) ++stretchCount;
    else used += item.main.px;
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
    pos += item.mainBefore;
    long long mainSize = item.main.px;
    if (item.main.stretch) {
      mainSize = share + (extra > 0 ? 1 : 0);
      if (extra > 0) --extra;
      mainSize = ClampSize(mainSize, horizontal ? item.control->minWidth() : item.control->minHeight(),
                           horizontal ? item.control->maxWidth() : item.control->maxHeight());
    }
    long long crossSpace = crossLength - item.crossBefore - item.crossAfter;
    long long crossSize = item.cross.stretch ? std::max(0LL, crossSpace) : item.cross.px;
    CrossAlign align = CrossAlign::kStart;
    if (horizontal) {
      if (item.control->valign() == VerAlign::kCenter) align = CrossAlign::kCenter;
      if (item.control->valign() == VerAlign::kBottom) align = CrossAlign::kEnd;
    } else {
      if (item.control->halign() == HorAlign::kCenter) align = CrossAlign::kCenter;
      if (item.control->halign() == HorAlign::kRight) align = CrossAlign::kEnd;
    }
    long long crossPos = crossStart + item.crossBefore;
    if (align == CrossAlign::kEnd) crossPos = crossStart + crossLength - item.crossAfter - crossSize;
    if (align == CrossAlign::kCenter) crossPos = crossStart + item.crossBefore + (crossSpace - crossSize) / 2;

    UiRect r;
    if (horizontal) {
      r = UiRect{ClampToInt(pos), ClampToInt(crossPos), ClampToInt(pos + mainSize), ClampToInt(crossPos + crossSize)};
    } else {
      r = UiRect{ClampToInt(crossPos), ClampToInt(pos), ClampToInt(crossPos + crossSize), ClampToInt(pos + mainSize)};
    }
    UiRect childClip = Intersect(r, clip);
    out->Add(ProposedRect{item.control, r, childClip});
    LayoutBox(*item.control, r, childClip, out);
    pos += mainSize + item.mainAfter + box->childMargin();
  }
}

}  // namespace ui
