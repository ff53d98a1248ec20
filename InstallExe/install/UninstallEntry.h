// The product's entry among the current user's installed programs: five
// REG_SZ values under HKEY_CURRENT_USER's Uninstall key, in the system's ANSI
// code page.
#pragma once

#include <string>
#include <vector>

#include "install/InstallContext.h"

struct RegistryTextValue {
  std::string name;
  std::string data;
};

// The entry's key path under HKEY_CURRENT_USER: the Uninstall key followed by
// the narrow `productKey`.
std::string UninstallKeyPath(const std::wstring& productKey = kProductKey);

// The five values in the order they are written: DisplayName,
// UninstallString (the uninstaller's path in quotation marks, so a folder
// with spaces still names one program), DisplayIcon (the main executable),
// DisplayVersion, Publisher. `narrowInstallDir` ends with a backslash.
std::vector<RegistryTextValue> UninstallValues(const InstallContext& context, const std::string& narrowInstallDir);

// The install folder as ANSI text that names the same folder: its form in
// the system's code page (the one the registry stores narrow text in), or, when that loses characters, the folder's short (8.3) path
// when the system has one that converts without loss; otherwise the lossy
// form (with '?' for what cannot be written). Ends with a backslash like
// `installDir`.
std::string NarrowInstallFolder(const std::wstring& installDir);

// Writes the five values under UninstallKeyPath(); each value opens and
// closes the key on its own, so one failed write does not stop the rest.
// Values of the key that are not among the five are left alone.
void WriteUninstallEntry(const InstallContext& context);
