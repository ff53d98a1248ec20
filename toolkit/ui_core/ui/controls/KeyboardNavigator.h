// The keyboard rules of a window, kept apart from any platform so that they
// can be tested without a window:
//
//   Tab / Shift+Tab  moves the focus forwards / backwards over the shown,
//                    enabled controls that are tab stops, in document order
//                    (the box layout stacks children in reading order),
//                    wrapping at either end; from no focus it starts at the
//                    first (last) one. The first Tab also turns the focus
//                    mark on: a mouse user never sees it.
//   Enter / Space    go to the focused control first (a button clicks, as a
//                    mouse click does). Enter with no shown focus clicks the
//                    window's default control: the first shown, enabled
//                    control named in the default list.
//   Esc              clicks the first shown, enabled control named in the
//                    cancel list, or, when none is shown, asks the window
//                    to close.
//
// Every other key goes to the focused control only (a text box scrolls).
#pragma once

#include <string>
#include <vector>

#include "ui/controls/Control.h"

namespace ui {

class ControlHost;

// Whether `c` and every box holding it are visible.
bool IsShown(const Control& c);
// The shown, enabled tab stops under `root` (itself included) in document
// order.
std::vector<Control*> FocusOrder(Control& root);
// The control the focus moves to from `current` (null or not in the order:
// the first, or the last going backwards); null when there is none.
Control* NextInFocusOrder(Control& root, const Control* current, bool backwards);
// The first shown, enabled control under `root` named one of `names`, in the
// order of `names`.
Control* FindShownControl(Control& root, const std::vector<std::string>& names);

class KeyboardNavigator {
 public:
  enum class Outcome {
    kUnused,        // nothing took the key
    kHandled,       // used; the window is untouched
    kClicked,       // a click was delivered: the window may be gone
    kCloseRequest,  // Esc with no cancel control shown: the window should close
  };

  // The controls Enter clicks when no control has the focus, and Esc clicks,
  // by name; the first one shown counts.
  void SetDefaultControls(std::vector<std::string> names) { defaultNames_ = std::move(names); }
  void SetCancelControls(std::vector<std::string> names) { cancelNames_ = std::move(names); }

  // Whether the focus mark is drawn: from the first Tab on.
  bool focusMarkShown() const { return focusMarkShown_; }

  // Applies the rules to a key press in the window showing `root`, whose
  // focus `host` keeps. After kClicked nothing of the window, the tree or
  // this object may be touched: a click handler may have destroyed them.
  Outcome OnKeyDown(Control& root, ControlHost& host, const KeyEvent& e);

 private:
  std::vector<std::string> defaultNames_;
  std::vector<std::string> cancelNames_;
  bool focusMarkShown_ = false;
};

}  // namespace ui
