// Opens a skinned window whose layout file cannot be read, owned by a
// plain window, the way the installer opens its prompt: create, then show
// fake-modally. A watcher thread reads the message box that appears, notes
// whether the owner is disabled while it is open, and answers it. Prints:
//   box <caption>|<text>|owner disabled while open: <0/1>
//   created <0/1> owner enabled <0/1> windows <count of the class>
//   layout_error_probe <theme folder> <layout file name>
#include <windows.h>

#include <cstdio>
#include <string>
#include <thread>

#include "ui/render/GdiplusSession.h"
#include "ui/resources/GlobalManager.h"
#include "ui/text/TextUtf16.h"
#include "ui/window/WindowImplBase.h"

namespace {

constexpr wchar_t kClassName[] = L"lvLayoutErrorProbe";

class BrokenWnd : public ui::WindowImplBase {
 public:
  explicit BrokenWnd(std::wstring file) : file_(std::move(file)) {}

 protected:
  std::wstring GetWindowClassName() const override { return kClassName; }
  std::wstring GetSkinFolder() override { return L"zelqa"; }
  std::wstring GetSkinFile() override { return file_; }

 private:
  std::wstring file_;
};

struct BoxSeen {
  std::wstring caption;
  std::wstring text;
  bool ownerDisabled = false;
  bool found = false;
};

BOOL CALLBACK FindBox(HWND hwnd, LPARAM param) {
  wchar_t name[64] = {};
  GetClassNameW(hwnd, name, 64);
  if (std::wstring(name) != L"#32770") return TRUE;
  *reinterpret_cast<HWND*>(param) = hwnd;
  return FALSE;
}

int CountWindows() {
  int count = 0;
  HWND w = nullptr;
  while ((w = FindWindowExW(nullptr, w, kClassName, nullptr)) != nullptr) ++count;
  return count;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 2;
  ui::GdiplusSession gdiplus;
  ui::GlobalManager::Startup(L"", argv[1], L"");

  HWND owner = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100, nullptr,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
  const DWORD uiThread = GetCurrentThreadId();
  BoxSeen seen;
  std::thread watcher([&] {
    for (int i = 0; i < 300 && !seen.found; ++i) {
      Sleep(50);
      HWND box = nullptr;
      EnumThreadWindows(uiThread, FindBox, reinterpret_cast<LPARAM>(&box));
      if (!box || !IsWindowVisible(box)) continue;
      wchar_t buffer[1024] = {};
      GetWindowTextW(box, buffer, 1024);
      seen.caption = buffer;
      GetDlgItemTextW(box, 0xFFFF, buffer, 1024);
      seen.text = buffer;
      seen.ownerDisabled = !IsWindowEnabled(owner);
      seen.found = true;
      PostMessageW(box, WM_COMMAND, IDOK, 0);
    }
  });

  auto* window = new BrokenWnd(argv[2]);
  HWND created = window->Create(owner, L"broken", 0x00CE0000, 0, true);
  window->CenterWindow();
  window->ShowModalFake(owner);
  watcher.join();
  // The failed window object is deleted by a posted task; let it run.
  for (DWORD start = GetTickCount(); GetTickCount() - start < 300;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    Sleep(10);
  }

  std::printf("box %s|%s|owner disabled while open: %d\n", ui::Utf16ToUtf8(seen.caption).c_str(),
              ui::Utf16ToUtf8(seen.text).c_str(), seen.ownerDisabled ? 1 : 0);
  std::printf("created %d owner enabled %d windows %d\n", created ? 1 : 0, IsWindowEnabled(owner) ? 1 : 0,
              CountWindows());
  std::fflush(stdout);
  DestroyWindow(owner);
  return 0;
}
