#include "system/ShellFolders.h"

#include <objbase.h>

#include "base/ScopedComPtr.h"
#include "base/ScopedHandle.h"
#include "system/RegistryKey.h"
#include "system/SystemInfo.h"
#include "system/SystemLibrary.h"
#include "system/TextConvert.h"

namespace {

using SHGetKnownFolderPathFn = HRESULT(WINAPI*)(REFKNOWNFOLDERID, DWORD, HANDLE, PWSTR*);

}  // namespace

std::wstring QueryKnownFolder(const KNOWNFOLDERID& id, DWORD flags) {
  nbase::ScopedLibrary shell32(LoadSystemLibrary(L"shell32.dll"));
  auto getKnownFolderPath = nbase::GetProc<SHGetKnownFolderPathFn>(shell32.get(), "SHGetKnownFolderPath");
  if (!getKnownFolderPath) return std::wstring();
  PWSTR raw = nullptr;
  HRESULT result = getKnownFolderPath(id, flags, nullptr, &raw);
  // The buffer is the caller's to free even when the call fails.
  nbase::ScopedCoTaskMem<wchar_t> path(raw);
  if (FAILED(result) || !path) return std::wstring();
  return path.get();
}

std::wstring ShellFolderPath(HKEY root, const std::string& keyPath, const std::string& valueName,
                             const KNOWNFOLDERID& fallback, const KNOWNFOLDERID* sameFolder) {
  const std::wstring path = AnsiToWide(ReadRegistryText(root, keyPath, valueName), SystemCodePage());
  // The narrow value holds '?' (never part of a real path) where the folder's
  // name has a character the code page lacks ("C:\Users\??" for a Hangul
  // user name on a Western system); the known folder names it in full.
  if (path.empty()) return QueryKnownFolder(fallback);
  if (path.find(L'?') != std::wstring::npos) return QueryKnownFolder(sameFolder ? *sameFolder : fallback);
  return path;
}

std::wstring GetDesktopFolder() {
  return ShellFolderPath(HKEY_CURRENT_USER, kShellFoldersKey, "Desktop", FOLDERID_Desktop);
}

std::wstring GetProgramsFolder() {
  return ShellFolderPath(HKEY_CURRENT_USER, kShellFoldersKey, "Programs", FOLDERID_StartMenu, &FOLDERID_Programs);
}

namespace {

constexpr DWORD kCreateFolderFlag = 0x8000;  // KF_FLAG_CREATE

std::wstring WithBackslash(std::wstring path) {
  if (!path.empty() && path.back() != L'\\') path += L'\\';
  return path;
}

std::wstring AppDataFolder(const KNOWNFOLDERID& id, int csidl) {
  if (GetOsMajorVersion() >= 6) return WithBackslash(QueryKnownFolder(id, kCreateFolderFlag));
  wchar_t buffer[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, csidl | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, buffer)))
    return std::wstring();
  return WithBackslash(buffer);
}

}  // namespace

std::wstring LocalAppDataFolder() { return AppDataFolder(FOLDERID_LocalAppData, CSIDL_LOCAL_APPDATA); }

std::wstring RoamingAppDataFolder() { return AppDataFolder(FOLDERID_RoamingAppData, CSIDL_APPDATA); }
