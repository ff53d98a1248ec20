#include "system/ShellFolders.h"

#include <objbase.h>

#include <memory>

#include "system/RegistryKey.h"
#include "system/ScopedLibrary.h"
#include "system/SystemLibrary.h"
#include "system/TextConvert.h"

namespace {

using SHGetKnownFolderPathFn = HRESULT(WINAPI*)(REFKNOWNFOLDERID, DWORD, HANDLE, PWSTR*);

struct CoTaskMemDeleter {
  void operator()(wchar_t* p) const { CoTaskMemFree(p); }
};

}  // namespace

std::wstring QueryKnownFolder(const KNOWNFOLDERID& id) {
  ScopedLibrary shell32(LoadSystemLibrary(L"shell32.dll"));
  auto getKnownFolderPath = shell32.Proc<SHGetKnownFolderPathFn>("SHGetKnownFolderPath");
  if (!getKnownFolderPath) return std::wstring();
  PWSTR raw = nullptr;
  HRESULT result = getKnownFolderPath(id, 0, nullptr, &raw);
  // The buffer is the caller's to free even when the call fails.
  std::unique_ptr<wchar_t, CoTaskMemDeleter> path(raw);
  if (FAILED(result) || !path) return std::wstring();
  return path.get();
}

std::wstring ShellFolderPath(HKEY root, const std::string& keyPath, const std::string& valueName,
                             const KNOWNFOLDERID& fallback) {
  std::string narrow = ReadRegistryText(root, keyPath, valueName);
  if (narrow.empty()) return QueryKnownFolder(fallback);
  return AnsiToWide(narrow);
}

std::wstring GetDesktopFolder() {
  return ShellFolderPath(HKEY_CURRENT_USER, kShellFoldersKey, "Desktop", FOLDERID_Desktop);
}

std::wstring GetProgramsFolder() {
  return ShellFolderPath(HKEY_CURRENT_USER, kShellFoldersKey, "Programs", FOLDERID_StartMenu);
}
