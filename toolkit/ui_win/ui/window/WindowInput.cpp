// Window: hit-testing and input dispatch. The window finds the control
// under the mouse and hands each event to one control, which handles it
// itself: the hovered control, or the capturing one between a press it
// accepted and the release; keys and unused wheel turns go to the focused
// control.
#include "ui/window/Window.h"

#include <windowsx.h>

#include <algorithm>

namespace ui {

namespace {

Control* FindAt(Control* c, POINT pt, const UiRect& clip) {
  if (!c->visible()) return nullptr;
  const UiRect& r = c->rect();
  UiRect inner{std::max(r.left, clip.left), std::max(r.top, clip.top), std::min(r.right, clip.right),
               std::min(r.bottom, clip.bottom)};
  if (!inner.Contains(UiPoint{pt.x, pt.y})) return nullptr;
  // Later children are drawn over earlier ones.
  for (size_t i = c->ChildCount(); i > 0; --i) {
    if (Control* hit = FindAt(c->ChildAt(i - 1), pt, inner)) return hit;
  }
  return c->mouseEnabled() ? c : nullptr;
}

MouseEvent ClientEvent(WPARAM wParam, LPARAM lParam, bool doubleClick = false) {
  return MouseEvent{UiPoint{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, static_cast<unsigned>(wParam), doubleClick};
}

}  // namespace

Control* Window::FindControlAt(POINT pt) const {
  Box* root = GetRoot();
  return root ? FindAt(root, pt, root->rect()) : nullptr;
}

LRESULT Window::HitTest(POINT screen) const {
  POINT pt = screen;
  ScreenToClient(hwnd_, &pt);
  if (layout_ && layout_->InCaption(pt.x, pt.y)) {
    // Buttons and the text box are pressed where they lie; everything else
    // in the caption area drags the window.
    Control* c = FindControlAt(pt);
    if (!c || !c->BlocksCaptionDrag()) return HTCAPTION;
  }
  return HTCLIENT;
}

bool Window::HandleInputMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  *result = 0;
  switch (msg) {
    case WM_NCHITTEST:
      *result = HitTest(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return true;
    case WM_SETCURSOR:
      // Sent for every move over the window, also where it answers as its
      // caption (a label there may have a tooltip).
      if (reinterpret_cast<HWND>(wParam) == hwnd_) OnPointerMoved();
      if (LOWORD(lParam) == HTCLIENT && SetControlCursor()) {
        *result = TRUE;
        return true;
      }
      return false;
    case WM_MOUSEMOVE:
      OnMouseMove(ClientEvent(wParam, lParam));
      return true;
    case WM_MOUSELEAVE:
      trackingMouse_ = false;
      if (!CaptureIsExclusive()) SetHover(nullptr);
      return true;
    case WM_NCMOUSEMOVE:
      // Over the caption area: no control is under the mouse.
      if (!CaptureIsExclusive()) SetHover(nullptr);
      return false;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      OnMouseDown(ClientEvent(wParam, lParam, msg == WM_LBUTTONDBLCLK));
      return true;
    case WM_LBUTTONUP:
      // The click handlers may destroy the window and this object with it:
      // nothing of it is touched after OnMouseUp.
      OnMouseUp(ClientEvent(wParam, lParam));
      return true;
    case WM_CAPTURECHANGED:
      OnCaptureChanged(reinterpret_cast<HWND>(lParam));
      return false;
    case WM_MOUSEWHEEL:
      return OnMouseWheel(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, GET_WHEEL_DELTA_WPARAM(wParam));
    case WM_KEYDOWN: {
      Box* root = GetRoot();
      if (!root) return false;
      const bool markBefore = keyboard_.focusMarkShown();
      const KeyEvent e{static_cast<int>(wParam), GetKeyState(VK_SHIFT) < 0};
      switch (keyboard_.OnKeyDown(*root, *this, e)) {
        case KeyboardNavigator::Outcome::kUnused:
          return false;
        case KeyboardNavigator::Outcome::kClicked:
          // The click handlers may have destroyed this window.
          return true;
        case KeyboardNavigator::Outcome::kCloseRequest:
          Close();
          return true;
        case KeyboardNavigator::Outcome::kHandled:
          if (!markBefore && keyboard_.focusMarkShown()) Invalidate();
          return true;
      }
      return true;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      if (focus_) focus_->OnFocusChanged(msg == WM_SETFOCUS);
      return false;
    default:
      return false;
  }
}

void Window::SetHover(Control* control) {
  if (control == hover_) return;
  HideTooltip();
  Control* old = hover_;
  hover_ = control;
  if (old) old->OnMouseLeave();
  if (control) control->OnMouseEnter();
}

void Window::OnMouseMove(const MouseEvent& e) {
  // A drag that holds the mouse for itself sees every move and nothing
  // else changes until the release.
  if (CaptureIsExclusive()) {
    capture_->OnMouseMove(e);
    return;
  }
  if (!trackingMouse_) {
    TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, hwnd_, 0};
    trackingMouse_ = TrackMouseEvent(&tme) != FALSE;
  }
  SetHover(FindControlAt(POINT{e.point.x, e.point.y}));
  if (hover_) hover_->OnMouseMove(e);
}

void Window::OnMouseDown(const MouseEvent& e) {
  HideTooltip();
  Control* c = FindControlAt(POINT{e.point.x, e.point.y});
  // A disabled control takes no input.
  if (!c || !c->enabled() || !c->OnMouseDown(e)) return;
  capture_ = c;
  SetCapture(hwnd_);
}

void Window::OnMouseUp(const MouseEvent& e) {
  Control* captured = capture_;
  capture_ = nullptr;
  // Released first, so the capture change that follows finds no capturing
  // control.
  if (GetCapture() == hwnd_) ReleaseCapture();
  if (!captured) return;
  // A click counts only when released over the pressed control. The
  // control's click handlers may destroy this window.
  captured->OnMouseUp(e, FindControlAt(POINT{e.point.x, e.point.y}) == captured);
}

void Window::OnCaptureChanged(HWND newCapture) {
  // Another window took the mouse in the middle of a press or a drag: it
  // ends where the mouse is, without a click.
  if (!capture_ || newCapture == hwnd_) return;
  Control* captured = capture_;
  capture_ = nullptr;
  POINT pt;
  GetCursorPos(&pt);
  ScreenToClient(hwnd_, &pt);
  captured->OnCaptureLost(MouseEvent{UiPoint{pt.x, pt.y}, 0, false});
}

bool Window::OnMouseWheel(POINT screen, int delta) {
  // The wheel goes to the control under the mouse, else to the focused one.
  POINT pt = screen;
  ScreenToClient(hwnd_, &pt);
  if (Control* under = FindControlAt(pt)) {
    if (under->OnMouseWheel(delta)) return true;
  }
  Control* focused = ShownFocus();
  return focused && focused->OnMouseWheel(delta);
}

void Window::FocusControl(Control* control) {
  if (control == focus_) return;
  Control* old = focus_;
  focus_ = control;
  // The mark moves with the focus.
  if (keyboard_.focusMarkShown()) Invalidate();
  if (focus_) OnAccessibleEvent(*focus_, AccessibleEvent::kFocus);
  // While the window itself lacks the focus the change is only remembered;
  // WM_SETFOCUS tells the control when the window gets it.
  if (!hwnd_ || GetFocus() != hwnd_) return;
  if (old) old->OnFocusChanged(false);
  if (focus_) focus_->OnFocusChanged(true);
}

Control* Window::ShownFocus() const {
  // A control on a hidden page keeps the focus but takes no input.
  for (const Control* c = focus_; c; c = c->parent()) {
    if (!c->visible()) return nullptr;
  }
  return focus_;
}

bool Window::SetControlCursor() {
  POINT pt;
  GetCursorPos(&pt);
  ScreenToClient(hwnd_, &pt);
  Control* c = FindControlAt(pt);
  if (c && c->SetCursorAt(UiPoint{pt.x, pt.y})) return true;
  const wchar_t* id = IDC_ARROW;
  if (c && c->cursor() == CursorType::kHand) id = IDC_HAND;
  if (c && c->cursor() == CursorType::kIBeam) id = IDC_IBEAM;
  SetCursor(LoadCursorW(nullptr, id));
  return true;
}

}  // namespace ui
