// Window: the looks that change over time. Hot looks fade in and out, and a
// control's tooltip shows once the pointer has rested on it.
#include "ui/window/Window.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>

#include "ui/text/TextUtf16.h"

namespace ui {

namespace {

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

}  // namespace

bool Window::HandleTimer(UINT_PTR id) {
  switch (id) {
    case kFadeTimer:
      OnFadeTimer();
      return true;
    case kHoverTimer:
      KillTimer(hwnd_, kHoverTimer);
      if (Control* under = ControlUnderPointer()) ShowTooltip(under);
      return true;
    case kTooltipTimer:
      // Gone from its control, or from the window (no message says so
      // where the window answers as its caption).
      if (ControlUnderPointer() != tooltipOwner_) HideTooltip();
      return true;
    default:
      return false;
  }
}

void Window::FadeHot(Control& control, int target) {
  fades_.erase(std::remove_if(fades_.begin(), fades_.end(), [&control](const Fade& f) { return f.control == &control; }),
               fades_.end());
  if (!control.HasHotLook()) {
    control.SetHotAlpha(target);
    return;
  }
  fades_.push_back(Fade{&control, control.hotAlpha(), target, GetTickCount()});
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

void Window::StopFades() { KillTimer(hwnd_, kFadeTimer); }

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

}  // namespace ui
