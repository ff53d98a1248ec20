// Stands in for a program the installer starts (an auxiliary tool, a program
// opened after installation, a planted "regsvr32.exe"). Each run leaves
// "<own path>.<process id>.txt" (UTF-16) with three lines: the start-up
// show state ("flags <dwFlags> show <wShowWindow>"), its current folder and
// its command line. Given "--signal=<hex handle>", it first sets that event,
// which it can only do when the handle was passed on to it.
#include <windows.h>

#include <cstdint>
#include <cwchar>
#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  wchar_t self[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return 1;
  if (const wchar_t* signal = wcsstr(GetCommandLineW(), L"--signal=")) {
    SetEvent(reinterpret_cast<HANDLE>(static_cast<uintptr_t>(wcstoull(signal + 9, nullptr, 16))));
  }
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  GetStartupInfoW(&startup);
  wchar_t folder[MAX_PATH];
  DWORD m = GetCurrentDirectoryW(MAX_PATH, folder);
  std::wstring text = L"flags " + std::to_wstring(startup.dwFlags) + L" show " +
                      std::to_wstring(startup.wShowWindow) + L"\n" + std::wstring(folder, m) + L"\n" +
                      GetCommandLineW();
  // Written under a temporary name and renamed, so a reader never sees a
  // half-written record.
  std::wstring record = std::wstring(self, n) + L"." + std::to_wstring(GetCurrentProcessId()) + L".txt";
  std::wstring partial = record + L".part";
  HANDLE file = CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &written, nullptr);
  CloseHandle(file);
  return MoveFileW(partial.c_str(), record.c_str()) ? 0 : 1;
}
