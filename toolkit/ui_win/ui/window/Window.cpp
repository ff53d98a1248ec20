#include "ui/window/Window.h"

#include <algorithm>

#include "base/StartupTrace.h"
#include "base/ThreadManager.h"
#include "ui/render/WindowRenderer.h"
#include "ui/window/WindowAccessible.h"
#include "ui/window/WinBackend.h"

namespace ui {

namespace {

// Posted to itself when the picture is out of date: many changes in one
// message (a page switch) give one new picture.
constexpr UINT kRepaintMessage = WM_APP + 0x51;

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
  DisconnectAccessible();
  if (comInitialised_) CoUninitialize();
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
  if (!renderer_->Paint(&surface_, keyboard_.focusMarkShown() ? ShownFocus() : nullptr)) return;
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

LRESULT Window::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  for (IUIMessageFilter* filter : filters_) {
    bool handled = false;
    LRESULT r = filter->MessageHandler(msg, wParam, lParam, handled);
    if (handled) return r;
  }
  // Input first: the mouse, the keyboard, the focus, cursors and timers.
  // A click handler may destroy the window: nothing of it is touched after
  // a handled input message.
  LRESULT result = 0;
  if (HandleInputMessage(msg, wParam, lParam, &result)) return result;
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
    case WM_TIMER:
      if (HandleTimer(wParam)) return 0;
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
    case WM_GETOBJECT:
      return OnGetObject(wParam, lParam);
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
      StopFades();
      DisconnectAccessible();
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
