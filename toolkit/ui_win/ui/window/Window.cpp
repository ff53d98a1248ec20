#include "ui/window/Window.h"

#include <commctrl.h>
#include <gdiplus.h>
#include <windowsx.h>

#include <algorithm>

#include "base/StartupTrace.h"
#include "base/ThreadManager.h"
#include "ui/controls/Button.h"
#include "ui/controls/CheckBox.h"
#include "ui/render/WindowRenderer.h"
#include "ui/richedit/RichEdit.h"
#include "ui/text/TextUtf16.h"
#include "ui/window/WinBackend.h"

namespace ui {

namespace {

// Posted to itself when the picture is out of date: many changes in one
// message (a page switch) give one new picture.
constexpr UINT kRepaintMessage = WM_APP + 0x51;
constexpr UINT_PTR kFadeTimer = 1;
// A tooltip shows once the pointer has rested this long. Timed here rather
// than with TME_HOVER: most of a skinned window answers as its caption (it
// drags the window), where no hover or leave messages come.
constexpr UINT_PTR kHoverTimer = 2;
constexpr UINT kHoverMs = 400;
// While a tooltip shows: how often the pointer is checked for having left.
constexpr UINT_PTR kTooltipTimer = 3;
constexpr UINT kTooltipCheckMs = 100;
constexpr UINT kFadeTickMs = 15;
// How long the change between the normal and the hot look takes.
constexpr DWORD kFadeMs = 250;

bool Contains(const UiRect& r, POINT pt) {
  return pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom;
}

// Buttons and check boxes take clicks; they and the text box are also the
// controls that keep the caption area from dragging the window.
bool IsClickable(const Control* c) { return dynamic_cast<const Button*>(c) != nullptr; }
bool BlocksDrag(const Control* c) { return IsClickable(c) || dynamic_cast<const RichEdit*>(c) != nullptr; }

Control* FindAt(Control* c, POINT pt, const UiRect& clip) {
  if (!c->visible()) return nullptr;
  const UiRect& r = c->rect();
  UiRect inner{std::max(r.left, clip.left), std::max(r.top, clip.top), std::min(r.right, clip.right),
               std::min(r.bottom, clip.bottom)};
  if (!Contains(inner, pt)) return nullptr;
  if (Box* box = dynamic_cast<Box*>(c)) {
    // Later children are drawn over earlier ones.
    for (size_t i = box->ChildCount(); i > 0; --i) {
      if (Control* hit = FindAt(box->ChildAt(i - 1), pt, inner)) return hit;
    }
  }
  return c->mouseEnabled() ? c : nullptr;
}

POINT ClientPoint(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

}  // namespace

Window::Window() {
  // The layout this window loads may hold the backend's controls.
  WinBackend::RegisterControls();
}

Window::~Window() {
  // The controls die after this body; what they do while dying must not
  // reach a window that is going.
  if (Box* root = GetRoot()) {
    root->SetInvalidateHandler(nullptr);
    root->SetHost(nullptr);
  }
  HideTooltip();
  if (tooltip_) DestroyWindow(tooltip_);
}

bool Window::RegisterWindowClass() const {
  const std::wstring name = GetWindowClassName();
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof(existing);
  // The lookup also finds the system's global classes, and some carry names
  // a skin may use ("Message" is the message-only windows' class): only a
  // class of ours counts as registered. A local class of the same name is
  // allowed and is found before the system's.
  if (GetClassInfoExW(GetModuleHandleW(nullptr), name.c_str(), &existing) && existing.lpfnWndProc == &Window::WndProc)
    return true;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = &Window::WndProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = name.c_str();
  return RegisterClassExW(&wc) != 0;
}

HWND Window::Create(HWND parent, const wchar_t* title, DWORD style, DWORD exStyle, bool layered, const RECT& rc) {
  if (hwnd_ || !RegisterWindowClass()) return nullptr;
  layered_ = layered;
  if (layered) exStyle |= WS_EX_LAYERED;
  creating_ = true;
  nbase::TraceStartupStep("creating window");
  HWND hwnd = CreateWindowExW(exStyle, GetWindowClassName().c_str(), title, style, rc.left, rc.top,
                              rc.right - rc.left, rc.bottom - rc.top, parent, nullptr, GetModuleHandleW(nullptr), this);
  creating_ = false;
  if (!hwnd) {
    hwnd_ = nullptr;
    // The opener still holds the pointer for its next calls; delete the
    // object once they are done.
    nbase::ThreadManager::PostTask(nbase::kThreadUi, [this] { delete this; });
    return nullptr;
  }
  return hwnd_;
}

LRESULT CALLBACK Window::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* self = nullptr;
  if (msg == WM_NCCREATE) {
    self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  } else {
    self = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  }
  if (!self) return DefWindowProcW(hwnd, msg, wParam, lParam);
  if (msg == WM_NCDESTROY) {
    LRESULT result = self->OnWindowMessage(msg, wParam, lParam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    self->hwnd_ = nullptr;
    // A window that failed to create is deleted by Create's posted task.
    if (!self->creating_) self->OnFinalMessage(hwnd);
    return result;
  }
  return self->OnWindowMessage(msg, wParam, lParam);
}

void Window::OnFinalMessage(HWND) { delete this; }

LRESULT Window::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  return HandleMessage(msg, wParam, lParam);
}

void Window::AttachLayout(std::unique_ptr<WindowLayout> layout, const std::string& skinFolder) {
  layout_ = std::move(layout);
  renderer_ = std::make_unique<WindowRenderer>(layout_.get(), skinFolder);
  layout_->shadowBox()->SetInvalidateHandler([this] { Invalidate(); });
  layout_->shadowBox()->SetHost(this);
  const UiSize size = layout_->WindowSize();
  SetWindowPos(hwnd_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Window::Invalidate() {
  if (!hwnd_ || paintPending_) return;
  paintPending_ = true;
  PostMessageW(hwnd_, kRepaintMessage, 0, 0);
}

void Window::Paint() {
  paintPending_ = false;
  if (!hwnd_ || !renderer_) return;
  if (!renderer_->Paint(&surface_)) return;
  Present();
}

void Window::Present() {
  if (!layered_) {
    InvalidateRect(hwnd_, nullptr, FALSE);
    return;
  }
  RECT wr;
  GetWindowRect(hwnd_, &wr);
  POINT dst{wr.left, wr.top};
  POINT src{0, 0};
  SIZE size{surface_.width(), surface_.height()};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  UpdateLayeredWindow(hwnd_, nullptr, &dst, &size, surface_.dc(), &src, 0, &blend, ULW_ALPHA);
}

void Window::CenterWindow() {
  if (!hwnd_) return;
  RECT rc;
  GetWindowRect(hwnd_, &rc);
  const int w = rc.right - rc.left, h = rc.bottom - rc.top;
  HWND owner = GetWindow(hwnd_, GW_OWNER);
  MONITORINFO mi{};
  mi.cbSize = sizeof(mi);
  GetMonitorInfoW(MonitorFromWindow(owner ? owner : hwnd_, MONITOR_DEFAULTTONEAREST), &mi);
  const RECT work = mi.rcWork;
  RECT center = work;
  if (owner && IsWindowVisible(owner) && !IsIconic(owner)) GetWindowRect(owner, &center);
  int x = center.left + ((center.right - center.left) - w) / 2;
  int y = center.top + ((center.bottom - center.top) - h) / 2;
  // Inside the work area; a window larger than it keeps its top-left corner
  // on screen.
  x = std::max<int>(work.left, std::min<int>(x, work.right - w));
  y = std::max<int>(work.top, std::min<int>(y, work.bottom - h));
  SetWindowPos(hwnd_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Window::ShowWindow(bool show, bool takeFocus) {
  if (!hwnd_) return;
  // The first picture must exist before the window appears.
  if (show && (paintPending_ || !surface_.bits())) Paint();
  nbase::TraceStartupStep("first picture painted");
  ::ShowWindow(hwnd_, show ? (takeFocus ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE) : SW_HIDE);
  nbase::TraceStartupStep("window shown");
}

void Window::ShowModalFake(HWND owner) {
  if (!hwnd_) return;
  if (owner && IsWindow(owner)) {
    fakeModalOwner_ = owner;
    EnableWindow(owner, FALSE);
  }
  ShowWindow(true, true);
}

void Window::Close(UINT code) {
  if (hwnd_) PostMessageW(hwnd_, WM_CLOSE, code, 0);
}

Control* Window::FindControlAt(POINT pt) const {
  Box* root = GetRoot();
  return root ? FindAt(root, pt, root->rect()) : nullptr;
}

LRESULT Window::HitTest(POINT screen) const {
  POINT pt = screen;
  ScreenToClient(hwnd_, &pt);
  if (layout_ && layout_->InCaption(pt.x, pt.y)) {
    Control* c = FindControlAt(pt);
    if (!c || !BlocksDrag(c)) return HTCAPTION;
  }
  return HTCLIENT;
}

void Window::SetHot(Control* control) {
  if (control == hot_) return;
  HideTooltip();
  if (hot_) {
    if (hot_ != pushed_) hot_->SetState(ControlState::kNormal);
    StartFade(hot_, 0);
  }
  hot_ = control;
  if (hot_ && hot_->enabled()) {
    hot_->SetState(pushed_ == hot_ ? ControlState::kPushed : ControlState::kHot);
    StartFade(hot_, 255);
  }
}

void Window::StartFade(Control* control, int target) {
  fades_.erase(std::remove_if(fades_.begin(), fades_.end(), [control](const Fade& f) { return f.control == control; }),
               fades_.end());
  if (!control->HasHotLook()) {
    control->SetHotAlpha(target);
    return;
  }
  fades_.push_back(Fade{control, control->hotAlpha(), target, GetTickCount()});
  SetTimer(hwnd_, kFadeTimer, kFadeTickMs, nullptr);
}

void Window::OnFadeTimer() {
  const DWORD now = GetTickCount();
  for (auto it = fades_.begin(); it != fades_.end();) {
    const DWORD elapsed = now - it->start;
    // A partial fade (the mouse came back half way) takes its share of the
    // full time.
    const int span = std::abs(it->target - it->from);
    const DWORD duration = std::max<DWORD>(1, kFadeMs * static_cast<DWORD>(span) / 255);
    if (elapsed >= duration) {
      it->control->SetHotAlpha(it->target);
      it = fades_.erase(it);
    } else {
      it->control->SetHotAlpha(it->from + (it->target - it->from) * static_cast<int>(elapsed) /
                                              static_cast<int>(duration));
      ++it;
    }
  }
  if (fades_.empty()) KillTimer(hwnd_, kFadeTimer);
}

void Window::OnMouseDown(POINT pt) {
  Control* c = FindControlAt(pt);
  if (c && IsClickable(c) && c->enabled()) {
    SetCapture(hwnd_);
    pushed_ = c;
    c->SetState(ControlState::kPushed);
  }
}

void Window::OnMouseUp(POINT pt) {
  Control* pushed = pushed_;
  pushed_ = nullptr;
  if (GetCapture() == hwnd_) ReleaseCapture();
  if (!pushed) return;
  Control* under = FindControlAt(pt);
  pushed->SetState(under == pushed ? ControlState::kHot : ControlState::kNormal);
  if (under != pushed) return;
  if (auto* check = dynamic_cast<CheckBox*>(pushed)) check->SetSelected(!check->selected());
  // A handler may destroy this window; nothing of it is touched afterwards.
  pushed->FireClick();
}

void Window::ShowTooltip(Control* c) {
  // Any control may carry one (a label with a cut text), not only the
  // clickable ones that turn hot.
  if (!c || c->tooltip().empty()) return;
  if (!tooltip_) {
    // The tooltip is the only common control the toolkit uses: the library
    // (a megabyte of memory) loads when the first one is needed.
    static const bool commonControls = (InitCommonControls(), true);
    (void)commonControls;
    tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, 0, 0,
                               0, 0, hwnd_, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!tooltip_) return;
    TTTOOLINFOW ti{};
    ti.cbSize = sizeof(ti);
    ti.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    ti.hwnd = hwnd_;
    ti.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
  }
  std::wstring text = Utf8ToUtf16(c->tooltip());
  TTTOOLINFOW ti{};
  ti.cbSize = sizeof(ti);
  ti.hwnd = hwnd_;
  ti.lpszText = text.data();
  SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
  POINT pt;
  GetCursorPos(&pt);
  SendMessageW(tooltip_, TTM_TRACKPOSITION, 0, MAKELPARAM(pt.x, pt.y + 20));
  SendMessageW(tooltip_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&ti));
  tooltipShown_ = true;
  tooltipOwner_ = c;
  SetTimer(hwnd_, kTooltipTimer, kTooltipCheckMs, nullptr);
}

Control* Window::ControlUnderPointer() const {
  POINT pt;
  if (!GetCursorPos(&pt) || WindowFromPoint(pt) != hwnd_ || !ScreenToClient(hwnd_, &pt)) return nullptr;
  return FindControlAt(pt);
}

void Window::OnPointerMoved() {
  if (tooltipShown_ && ControlUnderPointer() != tooltipOwner_) HideTooltip();
  // Each move starts the rest over.
  if (!tooltipShown_) SetTimer(hwnd_, kHoverTimer, kHoverMs, nullptr);
}

void Window::HideTooltip() {
  if (!tooltip_ || !tooltipShown_) return;
  TTTOOLINFOW ti{};
  ti.cbSize = sizeof(ti);
  ti.hwnd = hwnd_;
  SendMessageW(tooltip_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&ti));
  tooltipShown_ = false;
  tooltipOwner_ = nullptr;
  KillTimer(hwnd_, kTooltipTimer);
}

bool Window::SetControlCursor() {
  POINT pt;
  GetCursorPos(&pt);
  ScreenToClient(hwnd_, &pt);
  Control* c = FindControlAt(pt);
  if (auto* box = dynamic_cast<RichEdit*>(c)) {
    box->SetCursorAt(pt);
    return true;
  }
  const wchar_t* id = IDC_ARROW;
  if (c && c->cursor() == CursorType::kHand) id = IDC_HAND;
  if (c && c->cursor() == CursorType::kIBeam) id = IDC_IBEAM;
  SetCursor(LoadCursorW(nullptr, id));
  return true;
}

void Window::FocusControl(Control* control) {
  if (control == focus_) return;
  auto* old = dynamic_cast<RichEdit*>(focus_);
  focus_ = control;
  // While the window itself lacks the focus the change is only remembered;
  // WM_SETFOCUS tells the box when the window gets it.
  if (!hwnd_ || GetFocus() != hwnd_) return;
  if (old) old->OnFocusChanged(false);
  if (auto* box = dynamic_cast<RichEdit*>(focus_)) box->OnFocusChanged(true);
}

RichEdit* Window::FocusedBox() const {
  auto* box = dynamic_cast<RichEdit*>(focus_);
  // A box on a hidden page keeps the focus but takes no keys.
  for (const Control* c = box; c; c = c->parent()) {
    if (!c->visible()) return nullptr;
  }
  return box;
}

bool Window::RouteToBox(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_MOUSEMOVE: {
      const POINT pt = ClientPoint(lParam);
      if (pressedBox_) {
        pressedBox_->OnMouseMove(pt, wParam);
        return true;
      }
      auto* box = dynamic_cast<RichEdit*>(FindControlAt(pt));
      if (box != mouseBox_) {
        if (mouseBox_) mouseBox_->OnMouseLeave();
        mouseBox_ = box;
      }
      if (box) box->OnMouseMove(pt, wParam);
      // The window's hot tracking still runs: it leaves the hot button.
      return false;
    }
    case WM_MOUSELEAVE:
      if (mouseBox_ && !pressedBox_) {
        mouseBox_->OnMouseLeave();
        mouseBox_ = nullptr;
      }
      return false;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      const POINT pt = ClientPoint(lParam);
      auto* box = dynamic_cast<RichEdit*>(FindControlAt(pt));
      if (!box || !box->enabled()) return false;
      HideTooltip();
      if (box->OnMouseDown(pt, wParam, msg == WM_LBUTTONDBLCLK)) {
        pressedBox_ = box;
        SetCapture(hwnd_);
      }
      return true;
    }
    case WM_LBUTTONUP: {
      if (!pressedBox_) return false;
      RichEdit* box = pressedBox_;
      pressedBox_ = nullptr;
      box->OnMouseUp(ClientPoint(lParam), wParam);
      if (GetCapture() == hwnd_) ReleaseCapture();
      return true;
    }
    case WM_CAPTURECHANGED:
      // Another window took the mouse in the middle of a drag: end it where
      // the mouse is.
      if (pressedBox_ && reinterpret_cast<HWND>(lParam) != hwnd_) {
        RichEdit* box = pressedBox_;
        pressedBox_ = nullptr;
        POINT pt;
        GetCursorPos(&pt);
        ScreenToClient(hwnd_, &pt);
        box->OnMouseUp(pt, 0);
      }
      return false;
    case WM_MOUSEWHEEL: {
      // The wheel goes to the box under the mouse, else to the focused one.
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ScreenToClient(hwnd_, &pt);
      auto* box = dynamic_cast<RichEdit*>(FindControlAt(pt));
      if (!box) box = FocusedBox();
      return box && box->OnWheel(GET_WHEEL_DELTA_WPARAM(wParam));
    }
    case WM_KEYDOWN: {
      RichEdit* box = FocusedBox();
      return box && box->OnKeyDown(wParam);
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      if (auto* box = dynamic_cast<RichEdit*>(focus_)) box->OnFocusChanged(msg == WM_SETFOCUS);
      return false;
    default:
      return false;
  }
}

LRESULT Window::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  for (IUIMessageFilter* filter : filters_) {
    bool handled = false;
    LRESULT r = filter->MessageHandler(msg, wParam, lParam, handled);
    if (handled) return r;
  }
  if (layout_ && RouteToBox(msg, wParam, lParam)) return 0;
  switch (msg) {
    case WM_CREATE: {
      // The caption style only gives the taskbar its menu; the window draws
      // its own frame.
      const LONG_PTR style = GetWindowLongPtrW(hwnd_, GWL_STYLE);
      SetWindowLongPtrW(hwnd_, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_CAPTION));
      SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
      return OnCreateWindow() ? 0 : -1;
    }
    case WM_NCCALCSIZE:
      // The whole window is client area: mouse positions and the picture
      // share one coordinate system.
      if (wParam) return 0;
      break;
    case WM_NCPAINT:
      return 0;
    case WM_NCACTIVATE:
      return IsIconic(hwnd_) ? DefWindowProcW(hwnd_, msg, wParam, lParam) : TRUE;
    case WM_NCHITTEST:
      return HitTest(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_GETMINMAXINFO:
      break;
    case WM_SETCURSOR:
      // Sent for every move over the window, also where it answers as its
      // caption (a label there may have a tooltip).
      if (reinterpret_cast<HWND>(wParam) == hwnd_) OnPointerMoved();
      if (LOWORD(lParam) == HTCLIENT && SetControlCursor()) return TRUE;
      break;
    case WM_MOUSEMOVE: {
      if (!trackingMouse_) {
        TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, hwnd_, 0};
        trackingMouse_ = TrackMouseEvent(&tme) != FALSE;
      }
      Control* c = FindControlAt(ClientPoint(lParam));
      SetHot(c && IsClickable(c) ? c : nullptr);
      if (pushed_) pushed_->SetState(hot_ == pushed_ ? ControlState::kPushed : ControlState::kNormal);
      return 0;
    }
    case WM_MOUSELEAVE:
      trackingMouse_ = false;
      SetHot(nullptr);
      return 0;
    case WM_NCMOUSEMOVE:
      // Over the caption area: no control is under the mouse.
      SetHot(nullptr);
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      HideTooltip();
      OnMouseDown(ClientPoint(lParam));
      return 0;
    case WM_LBUTTONUP: {
      // The click handlers may destroy the window and this object with it:
      // nothing of it is touched after OnMouseUp.
      OnMouseUp(ClientPoint(lParam));
      return 0;
    }
    case WM_CAPTURECHANGED:
      if (pushed_ && reinterpret_cast<HWND>(lParam) != hwnd_) {
        pushed_->SetState(ControlState::kNormal);
        pushed_ = nullptr;
      }
      break;
    case WM_TIMER:
      if (wParam == kFadeTimer) {
        OnFadeTimer();
        return 0;
      }
      if (wParam == kHoverTimer) {
        KillTimer(hwnd_, kHoverTimer);
        if (Control* under = ControlUnderPointer()) ShowTooltip(under);
        return 0;
      }
      if (wParam == kTooltipTimer) {
        // Gone from its control, or from the window (no message says so
        // where the window answers as its caption).
        if (ControlUnderPointer() != tooltipOwner_) HideTooltip();
        return 0;
      }
      break;
    case kRepaintMessage:
      // A picture made since the request (the first one is made eagerly,
      // before the window shows) leaves nothing to do.
      if (paintPending_) Paint();
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd_, &ps);
      // A window that is not layered shows the same picture by plain copying.
      if (!layered_ && surface_.bits()) BitBlt(dc, 0, 0, surface_.width(), surface_.height(), surface_.dc(), 0, 0, SRCCOPY);
      EndPaint(hwnd_, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_CLOSE:
      if (fakeModalOwner_) {
        // The owner is enabled before this window goes, so that activation
        // returns to it rather than to some other program.
        EnableWindow(fakeModalOwner_, TRUE);
        SetFocus(fakeModalOwner_);
        fakeModalOwner_ = nullptr;
      }
      DestroyWindow(hwnd_);
      return 0;
    case WM_DESTROY:
      KillTimer(hwnd_, kFadeTimer);
      if (fakeModalOwner_) {
        EnableWindow(fakeModalOwner_, TRUE);
        fakeModalOwner_ = nullptr;
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd_, msg, wParam, lParam);
}

}  // namespace ui
