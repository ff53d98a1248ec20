// Reports on the session's top-level windows for the window tests, which see
// the screen through X and cannot ask Windows what is enabled or whose a
// window is.
//   lvwindows find <class>   one line per visible top-level window of the
//                            class: "<left> <top> <right> <bottom> <enabled>"
// Exit codes: 0 at least one found, 1 none, 2 bad arguments.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

struct Search {
  std::wstring className;
  int found = 0;
};

BOOL CALLBACK Visit(HWND hwnd, LPARAM param) {
  auto* search = reinterpret_cast<Search*>(param);
  wchar_t name[256] = {};
  GetClassNameW(hwnd, name, 256);
  // Class names compare without case: a class named like a system class
  // ("message") shares that class's atom and reports its spelling.
  if (_wcsicmp(search->className.c_str(), name) != 0 || !IsWindowVisible(hwnd)) return TRUE;
  RECT rc = {};
  GetWindowRect(hwnd, &rc);
  std::printf("%ld %ld %ld %ld %d\n", rc.left, rc.top, rc.right, rc.bottom, IsWindowEnabled(hwnd) ? 1 : 0);
  ++search->found;
  return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3 || std::wstring(argv[1]) != L"find") return 2;
  Search search;
  search.className = argv[2];
  EnumWindows(Visit, reinterpret_cast<LPARAM>(&search));
  std::fflush(stdout);
  return search.found > 0 ? 0 : 1;
}
