#include "system/DesktopLaunch.h"

#include <windows.h>
#include <shellapi.h>

#include "base/ScopedHandle.h"
#include "system/ScopedComInit.h"
#include "system/SystemInfo.h"

namespace {

constexpr int kWindowsXpClass = 1;

using CreateProcessWithTokenWFn = BOOL(WINAPI*)(HANDLE, DWORD, LPCWSTR, LPWSTR, DWORD, LPVOID, LPCWSTR,
                                                LPSTARTUPINFOW, LPPROCESS_INFORMATION);

STARTUPINFOW ShownStartupInfo() {
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  return startup;
}

// Takes ownership of a started process's handles; nobody waits on them.
void CloseProcessHandles(const PROCESS_INFORMATION& process) {
  nbase::ScopedHandle thread(process.hThread);
  nbase::ScopedHandle started(process.hProcess);
}

// Windows XP: no token of another user is needed there, and the process
// starts in the installer's current folder.
bool LaunchWithOwnToken(std::wstring commandLine) {
  STARTUPINFOW startup = ShownStartupInfo();
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr, nullptr,
                      &startup, &process))
    return false;
  CloseProcessHandles(process);
  return true;
}

// A primary token of the user who owns the desktop shell, or an invalid
// handle when there is no shell window or a step is refused.
nbase::ScopedHandle DesktopUserToken() {
  HWND shell = GetShellWindow();
  if (!shell) return nbase::ScopedHandle();
  DWORD processId = 0;
  GetWindowThreadProcessId(shell, &processId);
  if (processId == 0) return nbase::ScopedHandle();
  nbase::ScopedHandle process(OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, processId));
  if (!process) return nbase::ScopedHandle();
  HANDLE rawToken = nullptr;
  if (!OpenProcessToken(process.get(), TOKEN_DUPLICATE, &rawToken)) return nbase::ScopedHandle();
  nbase::ScopedHandle token(rawToken);
  HANDLE primary = nullptr;
  if (!DuplicateTokenEx(token.get(), TOKEN_ALL_ACCESS, nullptr, SecurityImpersonation, TokenPrimary, &primary))
    return nbase::ScopedHandle();
  return nbase::ScopedHandle(primary);
}

}  // namespace

std::wstring QuotedCommandLine(const std::wstring& path) { return L"\"" + path + L"\""; }

namespace {

// Starts `commandLine` with the desktop shell's token (Windows XP: the
// installer's own), in `workingFolder` (the current folder when empty).
bool LaunchCommandLineAsDesktopUser(std::wstring commandLine, const std::wstring& workingFolder) {
  if (GetOsClass() == kWindowsXpClass) return LaunchWithOwnToken(commandLine);

  nbase::ScopedHandle token = DesktopUserToken();
  if (!token) return false;
  // advapi32 is linked statically, so it is loaded and the system's own.
  auto createWithToken = reinterpret_cast<CreateProcessWithTokenWFn>(
      GetProcAddress(GetModuleHandleW(L"advapi32.dll"), "CreateProcessWithTokenW"));
  if (!createWithToken) return false;

  STARTUPINFOW startup = ShownStartupInfo();
  PROCESS_INFORMATION process = {};
  if (!createWithToken(token.get(), 0, nullptr, &commandLine[0], NORMAL_PRIORITY_CLASS, nullptr,
                       workingFolder.empty() ? nullptr : workingFolder.c_str(), &startup, &process))
    return false;
  CloseProcessHandles(process);
  return true;
}

}  // namespace

bool LaunchAsDesktopUser(const std::wstring& commandPath, const std::wstring& workingFolder) {
  return LaunchCommandLineAsDesktopUser(QuotedCommandLine(commandPath), workingFolder);
}

std::wstring AddressOpenCommandLine(const std::wstring& systemFolder, const std::wstring& address) {
  if (systemFolder.empty() || address.empty()) return std::wstring();
  for (wchar_t c : address) {
    if (c == L'"' || c < 0x20 || c == 0x7F) return std::wstring();
  }
  std::wstring folder = systemFolder;
  if (folder.back() != L'\\') folder += L'\\';
  return QuotedCommandLine(folder + L"rundll32.exe") + L" url.dll,FileProtocolHandler " + address;
}

bool OpenAddressAsDesktopUser(const std::wstring& address) {
  wchar_t folder[MAX_PATH];
  const UINT n = GetSystemDirectoryW(folder, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return false;
  const std::wstring commandLine = AddressOpenCommandLine(std::wstring(folder, n), address);
  if (commandLine.empty()) return false;
  return LaunchCommandLineAsDesktopUser(commandLine, std::wstring(folder, n));
}

bool ShellOpen(const std::wstring& file, const std::wstring& parameters) {
  ScopedComInit com(ScopedComInit::Ole::kWith);
  SHELLEXECUTEINFOW info = {};
  info.cbSize = sizeof(info);
  // No error dialog: the installer shows nothing on failure, and a modal box
  // raised from the install thread would stall the installation.
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
  info.lpVerb = L"open";
  info.lpFile = file.c_str();
  info.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
  info.nShow = SW_SHOW;
  if (!ShellExecuteExW(&info)) return false;
  // Null when the shell handed the file to an already running program.
  nbase::ScopedHandle started(info.hProcess);
  return true;
}
