// Plays the desktop shell for launch tests: makes a window of its own the
// shell window (Xvfb runs no desktop shell, so GetShellWindow() is null),
// signals the ready event, and runs until the stop event is set.
//   lv_fake_shell.exe <ready event name> <stop event name>
// Exit codes: 0 stopped, 2 bad arguments, 3 no SetShellWindow, 4 refused,
// 5 never told to stop.
#include <windows.h>

#include "base/ScopedHandle.h"

namespace {

using SetShellWindowFn = BOOL(WINAPI*)(HWND);

// Upper bound so a crashed test never leaves a shell behind.
constexpr DWORD kLifetimeLimitMs = 120000;

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 2;
  nbase::ScopedHandle ready(OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[1]));
  nbase::ScopedHandle stop(OpenEventW(SYNCHRONIZE, FALSE, argv[2]));
  if (!ready || !stop) return 2;

  auto setShellWindow =
      reinterpret_cast<SetShellWindowFn>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetShellWindow"));
  if (!setShellWindow) return 3;
  HWND window = CreateWindowExW(0, L"STATIC", L"lv fake shell", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  if (!window || !setShellWindow(window)) return 4;
  SetEvent(ready.get());

  HANDLE waitFor = stop.get();
  DWORD started = GetTickCount();
  for (;;) {
    DWORD waited = GetTickCount() - started;
    if (waited >= kLifetimeLimitMs) break;
    DWORD r = MsgWaitForMultipleObjects(1, &waitFor, FALSE, kLifetimeLimitMs - waited, QS_ALLINPUT);
    if (r == WAIT_OBJECT_0) {
      DestroyWindow(window);
      return 0;
    }
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
  DestroyWindow(window);
  return 5;
}
