// lvprobe: the test rig's tool on the Windows side.
//   lvprobe install-ca FILE.der           add a certificate to the ROOT store
//   lvprobe wait-ui EXE TIMEOUT_MS        wait until EXE's UI loop is running
//   lvprobe post-quit EXE                 post WM_QUIT to EXE's UI thread
//   lvprobe threads EXE                   print the thread count of EXE
//   lvprobe mutex-exists NAME             exit 0 if the named mutex exists
//   lvprobe desktop                       make sure the desktop window exists
//   lvprobe hold-desktop                  use the desktop until ended
//   lvprobe shell                         play the desktop shell until told to stop
//   lvprobe shell-stop                    tell a running "lvprobe shell" to stop
//   lvprobe end EXE TIMEOUT_MS            close every EXE's windows, wait for the
//                                         processes; exit 1 if one had to be
//                                         terminated
// Exit code 0 on success, 1 on failure, 2 on bad usage.
#include <windows.h>
#include <tlhelp32.h>
#include <wincrypt.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kUiLoopClass[] = L"nbase.UiMessageLoop";

std::vector<DWORD> ProcessIdsNamed(const wchar_t* exe) {
  std::vector<DWORD> ids;
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snap == INVALID_HANDLE_VALUE) return ids;
  PROCESSENTRY32W pe = {};
  pe.dwSize = sizeof(pe);
  for (BOOL ok = Process32FirstW(snap, &pe); ok; ok = Process32NextW(snap, &pe))
    if (_wcsicmp(pe.szExeFile, exe) == 0) ids.push_back(pe.th32ProcessID);
  CloseHandle(snap);
  return ids;
}

// The message-only window of EXE's UI loop, or null.
HWND FindUiLoopWindow(const wchar_t* exe) {
  std::vector<DWORD> ids = ProcessIdsNamed(exe);
  HWND w = nullptr;
  while ((w = FindWindowExW(HWND_MESSAGE, w, kUiLoopClass, nullptr)) != nullptr) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    for (DWORD id : ids)
      if (id == pid) return w;
  }
  return nullptr;
}

int InstallCa(const wchar_t* file) {
  HANDLE f = CreateFileW(file, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return 1;
  std::vector<BYTE> der(GetFileSize(f, nullptr));
  DWORD read = 0;
  BOOL ok = ReadFile(f, der.data(), static_cast<DWORD>(der.size()), &read, nullptr);
  CloseHandle(f);
  if (!ok || read != der.size()) return 1;
  HCERTSTORE store = CertOpenSystemStoreW(0, L"ROOT");
  if (!store) return 1;
  BOOL added = CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING, der.data(), static_cast<DWORD>(der.size()),
                                                CERT_STORE_ADD_REPLACE_EXISTING, nullptr);
  CertCloseStore(store, 0);
  return added ? 0 : 1;
}

int WaitUi(const wchar_t* exe, DWORD timeoutMs) {
  DWORD start = GetTickCount();
  while (!FindUiLoopWindow(exe)) {
    if (GetTickCount() - start > timeoutMs) return 1;
    Sleep(20);
  }
  return 0;
}

int PostQuit(const wchar_t* exe) {
  HWND w = FindUiLoopWindow(exe);
  if (!w) return 1;
  DWORD tid = GetWindowThreadProcessId(w, nullptr);
  return PostThreadMessageW(tid, WM_QUIT, 0, 0) ? 0 : 1;
}

int Threads(const wchar_t* exe) {
  std::vector<DWORD> ids = ProcessIdsNamed(exe);
  if (ids.empty()) return 1;
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snap == INVALID_HANDLE_VALUE) return 1;
  THREADENTRY32 te = {};
  te.dwSize = sizeof(te);
  int count = 0;
  for (BOOL ok = Thread32First(snap, &te); ok; ok = Thread32Next(snap, &te))
    if (te.th32OwnerProcessID == ids[0]) ++count;
  CloseHandle(snap);
  wprintf(L"%d\n", count);
  return 0;
}

int MutexExists(const wchar_t* name) {
  HANDLE m = OpenMutexW(SYNCHRONIZE, FALSE, name);
  if (!m) return 1;
  CloseHandle(m);
  return 0;
}

// The shell stand-in. Xvfb runs no desktop shell, so GetShellWindow() is null
// and a program that starts things "as the desktop user" (with the shell
// process's token) has nobody to take the token from. This process makes a
// hidden window of its own the shell window, so its token is the one taken.
// The window's class and title let "shell-stop" find it; the mutex, created
// once the window is the shell window, lets a script wait for that moment
// ("mutex-exists lvprobe.shell").
constexpr wchar_t kShellClass[] = L"lvprobe.Shell";
constexpr wchar_t kShellTitle[] = L"lvprobe shell";
constexpr wchar_t kShellReadyMutex[] = L"lvprobe.shell";

LRESULT CALLBACK ShellWindowProc(HWND w, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CLOSE) {
    DestroyWindow(w);
    return 0;
  }
  if (msg == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(w, msg, wParam, lParam);
}

int Shell() {
  using SetShellWindowFn = BOOL(WINAPI*)(HWND);
  auto setShellWindow =
      reinterpret_cast<SetShellWindowFn>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetShellWindow"));
  if (!setShellWindow) return 1;
  WNDCLASSW wc = {};
  wc.lpfnWndProc = ShellWindowProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = kShellClass;
  if (!RegisterClassW(&wc)) return 1;
  HWND w = CreateWindowExW(0, kShellClass, kShellTitle, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance,
                           nullptr);
  // Refused when another window already is the shell window.
  if (!w || !setShellWindow(w)) return 1;
  HANDLE ready = CreateMutexW(nullptr, FALSE, kShellReadyMutex);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  if (ready) CloseHandle(ready);
  return 0;
}

// Closes the shell stand-in's window and waits (up to 10 s) until it is gone.
int ShellStop() {
  HWND w = FindWindowW(kShellClass, kShellTitle);
  if (!w) return 1;
  PostMessageW(w, WM_CLOSE, 0, 0);
  for (DWORD start = GetTickCount(); GetTickCount() - start < 10000; Sleep(20))
    if (!IsWindow(w)) return 0;
  return 1;
}

BOOL CALLBACK PostCloseToProcessWindows(HWND w, LPARAM pid) {
  DWORD owner = 0;
  GetWindowThreadProcessId(w, &owner);
  if (owner == static_cast<DWORD>(pid) && IsWindowVisible(w)) PostMessageW(w, WM_CLOSE, 0, 0);
  return TRUE;
}

// Ends every running EXE as a user would, through its windows' close, and
// waits for each. Ending them from outside Wine with a Unix signal leaves the
// wineserver to clean up a process torn down at an arbitrary point; this
// keeps to the way Windows programs end. The close is posted again while the
// process runs, since one that is still starting may not have its window yet.
// A process still running after the timeout is terminated, and the exit code
// says so.
int End(const wchar_t* exe, DWORD timeoutMs) {
  int result = 0;
  for (DWORD id : ProcessIdsNamed(exe)) {
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, id);
    if (!process) continue;  // ended meanwhile
    const DWORD start = GetTickCount();
    for (;;) {
      EnumWindows(&PostCloseToProcessWindows, static_cast<LPARAM>(id));
      if (WaitForSingleObject(process, 200) == WAIT_OBJECT_0) break;
      if (GetTickCount() - start >= timeoutMs) {
        TerminateProcess(process, 1);
        WaitForSingleObject(process, 10000);
        result = 1;
        break;
      }
    }
    CloseHandle(process);
  }
  return result;
}

// Wine closes the desktop, and ends its process, a moment after the last
// program using it has ended, and starts it again for the next one. A test
// program started just then can be left with windows nobody sees. Holding
// the desktop for the whole run keeps the one the rig started.
int HoldDesktop() {
  if (!GetDesktopWindow()) return 1;
  Sleep(INFINITE);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc == 2 && std::wstring(argv[1]) == L"desktop") return GetDesktopWindow() ? 0 : 1;
  if (argc == 2 && std::wstring(argv[1]) == L"hold-desktop") return HoldDesktop();
  if (argc == 2 && std::wstring(argv[1]) == L"shell") return Shell();
  if (argc == 2 && std::wstring(argv[1]) == L"shell-stop") return ShellStop();
  if (argc < 3) return 2;
  std::wstring cmd = argv[1];
  if (cmd == L"install-ca") return InstallCa(argv[2]);
  if (cmd == L"wait-ui" && argc >= 4) return WaitUi(argv[2], static_cast<DWORD>(_wtoi(argv[3])));
  if (cmd == L"post-quit") return PostQuit(argv[2]);
  if (cmd == L"threads") return Threads(argv[2]);
  if (cmd == L"mutex-exists") return MutexExists(argv[2]);
  if (cmd == L"end" && argc >= 4) return End(argv[2], static_cast<DWORD>(_wtoi(argv[3])));
  return 2;
}
