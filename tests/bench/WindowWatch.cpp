// Start-up timing from inside the Wine session, where the clock that starts
// the program and the one that sees its window are the same.
//   lv_window_watch start CLASS EXE [ARGS...]
//       starts EXE and waits up to 60 s for a visible top-level window of
//       CLASS owned by that process; prints "ms <start to visible>" and
//       leaves the program running. Exit code 0 seen, 1 timed out, 3 the
//       program could not be started or ended first.
//   lv_window_watch close CLASS
//       posts WM_CLOSE to every top-level window of CLASS; exit code 0 when
//       there was one.
// "Visible" is WS_VISIBLE: both programs measured with it draw their first
// picture into their layered window before they show it, so the window
// shows content the moment it is visible.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr ULONGLONG kTimeoutMs = 60000;

struct Search {
  const wchar_t* className;
  DWORD processId;
  bool found = false;
};

BOOL CALLBACK FindVisible(HWND hwnd, LPARAM param) {
  auto* search = reinterpret_cast<Search*>(param);
  wchar_t name[256] = {};
  GetClassNameW(hwnd, name, 256);
  DWORD owner = 0;
  GetWindowThreadProcessId(hwnd, &owner);
  if (owner == search->processId && _wcsicmp(name, search->className) == 0 && IsWindowVisible(hwnd)) {
    search->found = true;
    return FALSE;
  }
  return TRUE;
}

std::wstring Quoted(const wchar_t* argument) { return L"\"" + std::wstring(argument) + L"\""; }

int Start(const wchar_t* className, int argc, wchar_t** argv) {
  std::wstring commandLine = Quoted(argv[0]);
  for (int i = 1; i < argc; ++i) commandLine += L" " + Quoted(argv[i]);
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  LARGE_INTEGER frequency, start, now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  if (!CreateProcessW(argv[0], &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    std::printf("error cannot start (%lu)\n", GetLastError());
    return 3;
  }
  CloseHandle(process.hThread);
  const ULONGLONG end = GetTickCount64() + kTimeoutMs;
  int code = 1;
  for (;;) {
    Search search{className, process.dwProcessId};
    EnumWindows(FindVisible, reinterpret_cast<LPARAM>(&search));
    if (search.found) {
      QueryPerformanceCounter(&now);
      std::printf("ms %.2f\n", static_cast<double>(now.QuadPart - start.QuadPart) * 1000.0 / frequency.QuadPart);
      code = 0;
      break;
    }
    // A 1 ms wait between looks: finer than the figures need, and it leaves
    // the starting program the processor.
    if (WaitForSingleObject(process.hProcess, 1) == WAIT_OBJECT_0) {
      std::printf("error ended before showing a window\n");
      code = 3;
      break;
    }
    if (GetTickCount64() > end) {
      std::printf("timeout\n");
      break;
    }
  }
  CloseHandle(process.hProcess);
  std::fflush(stdout);
  return code;
}

BOOL CALLBACK PostClose(HWND hwnd, LPARAM param) {
  auto* search = reinterpret_cast<Search*>(param);
  wchar_t name[256] = {};
  GetClassNameW(hwnd, name, 256);
  if (_wcsicmp(name, search->className) == 0) {
    PostMessageW(hwnd, WM_CLOSE, 0, 0);
    search->found = true;
  }
  return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring command = argc > 1 ? argv[1] : L"";
  if (command == L"start" && argc >= 4) return Start(argv[2], argc - 3, argv + 3);
  if (command == L"close" && argc == 3) {
    Search search{argv[2], 0};
    EnumWindows(PostClose, reinterpret_cast<LPARAM>(&search));
    return search.found ? 0 : 1;
  }
  std::fprintf(stderr, "usage: lv_window_watch start CLASS EXE [ARGS...] | close CLASS\n");
  return 2;
}
