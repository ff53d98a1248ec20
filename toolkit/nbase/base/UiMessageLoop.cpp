/*
 * Runs the UI thread's message loop with a hidden message-only window as the wake target.
 * ScheduleWork posts one private message to that window, and WindowProc turns it, or the single
 * delayed-task timer, into HandleWork, which runs pending tasks and re-arms the timer for the next
 * due delayed task. DoRun registers the window class once per process, stores the loop pointer in
 * the window's user data and only then publishes the handle in window_. When the loop ends,
 * window_ is cleared before the window is destroyed, so later ScheduleWork calls from other
 * threads post nothing. wakePending_ folds many wake requests into one queued message.
 */
#include "base/UiMessageLoop.h"

#include <algorithm>

namespace nbase {

namespace {

constexpr UINT kWorkMessage = WM_APP + 0x4E42;
constexpr UINT_PTR kDelayedTimerId = 1;

}  // namespace

UiMessageLoop::~UiMessageLoop() = default;

LRESULT CALLBACK UiMessageLoop::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // Null until DoRun stores the loop and again after it clears it, so messages outside that span
  // go to DefWindowProcW.
  auto* loop = reinterpret_cast<UiMessageLoop*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (loop && (msg == kWorkMessage || (msg == WM_TIMER && wp == kDelayedTimerId))) {
    loop->HandleWork();
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

void UiMessageLoop::DoRun() {
  static const ATOM windowClass = [] {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &UiMessageLoop::WindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kWindowClass;
    return RegisterClassExW(&wc);
  }();
  (void)windowClass;
  HWND hwnd = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  if (hwnd) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    window_.store(hwnd);
    // Tasks posted before the window existed found nobody to wake.
    ScheduleWork();
  }

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }

  window_.store(nullptr);
  if (hwnd) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    DestroyWindow(hwnd);
  }
}

void UiMessageLoop::ScheduleWork() {
  HWND hwnd = window_.load();
  // PostMessage with a null window would post to the *calling* thread.
  if (!hwnd) return;
  // Only the caller that flips the flag from false posts; if posting fails the flag is cleared so
  // a later call can try again.
  if (wakePending_.exchange(true)) return;
  if (!PostMessageW(hwnd, kWorkMessage, 0, 0)) wakePending_.store(false);
}

void UiMessageLoop::HandleWork() {
  // Cleared before running, so a task posted while this batch runs queues a fresh wake message.
  wakePending_.store(false);
  if (!RunPendingWork()) return;
  RearmTimer();
}

void UiMessageLoop::RearmTimer() {
  HWND hwnd = window_.load();
  if (!hwnd) return;
  auto nextDue = NextDelayedDue();
  if (!nextDue) {
    KillTimer(hwnd, kDelayedTimerId);
    return;
  }
  auto wait = std::chrono::ceil<std::chrono::milliseconds>(*nextDue - DelayedTaskQueue::Clock::now());
  // Rounded up to whole milliseconds and raised to at least USER_TIMER_MINIMUM; a due time already
  // past gives a negative wait, which becomes that minimum.
  UINT ms = static_cast<UINT>(std::max<long long>(wait.count(), USER_TIMER_MINIMUM));
  SetTimer(hwnd, kDelayedTimerId, ms, nullptr);
}

void UiMessageLoop::OnQuitReached() {
  PostQuitMessage(0);
}

}  // namespace nbase
