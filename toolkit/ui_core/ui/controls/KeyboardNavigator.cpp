/*
 * Keyboard rules without a platform. Each call rebuilds the tab order by a depth-first walk over
 * the tree. OnKeyDown first drops a focus that is hidden or disabled, then tries Tab, then the
 * focused control, then the default and cancel lists. Its Outcome tells the window whether a click
 * ran.
 */
#include "ui/controls/KeyboardNavigator.h"

#include <algorithm>

#include "ui/controls/Box.h"
#include "ui/controls/ControlHost.h"

namespace ui {

namespace {

void CollectTabStops(Control& c, std::vector<Control*>* out) {
  // A hidden control prunes its whole subtree. A disabled one is left out, but its children are
  // still visited.
  if (!c.visible()) return;
  if (c.TabStop() && c.enabled()) out->push_back(&c);
  for (size_t i = 0; i < c.ChildCount(); ++i) CollectTabStops(*c.ChildAt(i), out);
}

Control* FindShownNamed(Control& c, const std::string& name) {
  if (!c.visible()) return nullptr;
  // Pre-order search: the first match in document order wins, and a disabled match lets the search
  // go on into its children.
  if (c.name() == name && c.enabled()) return &c;
  for (size_t i = 0; i < c.ChildCount(); ++i) {
    if (Control* found = FindShownNamed(*c.ChildAt(i), name)) return found;
  }
  return nullptr;
}

}  // namespace

bool IsShown(const Control& c) {
  for (const Control* p = &c; p; p = p->parent()) {
    if (!p->visible()) return false;
  }
  return true;
}

std::vector<Control*> FocusOrder(Control& root) {
  std::vector<Control*> order;
  CollectTabStops(root, &order);
  return order;
}

Control* NextInFocusOrder(Control& root, const Control* current, bool backwards) {
  const std::vector<Control*> order = FocusOrder(root);
  if (order.empty()) return nullptr;
  auto it = std::find(order.begin(), order.end(), current);
  if (it == order.end()) return backwards ? order.back() : order.front();
  const size_t at = static_cast<size_t>(it - order.begin());
  const size_t n = order.size();
  // Wraps both ways: with 4 stops, backwards from index 0 gives (0+4-1)%4 = 3, and forwards from 3
  // gives 0.
  return order[backwards ? (at + n - 1) % n : (at + 1) % n];
}

Control* FindShownControl(Control& root, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    if (Control* c = FindShownNamed(root, name)) return c;
  }
  return nullptr;
}

KeyboardNavigator::Outcome KeyboardNavigator::OnKeyDown(Control& root, ControlHost& host, const KeyEvent& e) {
  // A control on a hidden page keeps the focus but takes no keys.
  Control* focused = host.FocusedControl();
  if (focused && (!IsShown(*focused) || !focused->enabled())) focused = nullptr;

  if (e.key == kKeyTab) {
    Control* next = NextInFocusOrder(root, focused, e.shift);
    // Tab is always consumed. When it lands on the control that already has the focus (a single
    // tab stop), only the first Tab, which turns the mark on, needs a redraw.
    const bool markChanged = !focusMarkShown_;
    focusMarkShown_ = true;
    if (next && next != focused) {
      host.FocusControl(next);
    } else if (markChanged && focused) {
      // The focus stays where it is, but now it shows.
      focused->Invalidate();
    }
    return Outcome::kHandled;
  }
  if (focused) {
    const bool clicks = e.key == kKeyReturn || e.key == kKeySpace;
    // kClicked only for Enter or Space used by a control that takes clicks, since the click
    // handler may have destroyed the window.
    if (focused->OnKeyDown(e)) return clicks && focused->TakesClicks() ? Outcome::kClicked : Outcome::kHandled;
  }
  // Enter unused by a focused control returns kUnused; the default list applies only with no
  // usable focus.
  if (e.key == kKeyReturn && !focused) {
    if (Control* c = FindShownControl(root, defaultNames_)) {
      c->Activate();
      return Outcome::kClicked;
    }
    return Outcome::kUnused;
  }
  // Esc reaches the cancel list even with a focus, when the focused control did not use it.
  if (e.key == kKeyEscape) {
    if (Control* c = FindShownControl(root, cancelNames_)) {
      c->Activate();
      return Outcome::kClicked;
    }
    return Outcome::kCloseRequest;
  }
  return Outcome::kUnused;
}

}  // namespace ui
