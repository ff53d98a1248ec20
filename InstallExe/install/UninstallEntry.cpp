#include "install/UninstallEntry.h"

#include <windows.h>

#include "system/RegistryKey.h"
#include "system/TextConvert.h"

std::string UninstallKeyPath(const std::wstring& productKey) {
  return std::string(kUninstallKeyPath) + WideToAnsi(productKey, SystemCodePage());
}

std::vector<RegistryTextValue> UninstallValues(const InstallContext& context, const std::string& narrowInstallDir) {
  return {
      {"DisplayName", kProductName.narrow},
      {"UninstallString", "\"" + narrowInstallDir + "uninst.exe\""},
      {"DisplayIcon", narrowInstallDir + MainExeName(context).narrow},
      {"DisplayVersion", kProductVersion},
      {"Publisher", kPublisher},
  };
}

std::string NarrowInstallFolder(const std::wstring& installDir) {
  // The ANSI registry functions store narrow text in the system's code page.
  const unsigned codePage = SystemCodePage();
  std::string narrow = WideToAnsi(installDir, codePage);
  if (AnsiToWide(narrow, codePage) == installDir) return narrow;
  // A folder name outside the code page (an accented Latin letter on a
  // Chinese system, say) would come out with '?' and the uninstaller could
  // not be found; the short name is plain ASCII where the volume keeps one.
  DWORD size = GetShortPathNameW(installDir.c_str(), nullptr, 0);
  if (size == 0) return narrow;
  std::wstring shortPath(size, L'\0');
  DWORD length = GetShortPathNameW(installDir.c_str(), &shortPath[0], size);
  if (length == 0 || length >= size) return narrow;
  shortPath.resize(length);
  if (shortPath.back() != L'\\') shortPath += L'\\';
  std::string shortNarrow = WideToAnsi(shortPath, codePage);
  return AnsiToWide(shortNarrow, codePage) == shortPath ? shortNarrow : narrow;
}

void WriteUninstallEntry(const InstallContext& context) {
  const std::string keyPath = UninstallKeyPath();
  RegistryKey root(HKEY_CURRENT_USER);
  for (const RegistryTextValue& value : UninstallValues(context, NarrowInstallFolder(context.installDir)))
    root.WriteText(keyPath, value.name, value.data);
}
