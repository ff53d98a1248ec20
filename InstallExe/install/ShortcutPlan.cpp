/*
 * Computes shortcut locations from the shell's folders by joining strings alone. A folder that
 * fails IsRootedFolder only drops the links it would hold, and the other links are still planned.
 */
#include "install/ShortcutPlan.h"

namespace {

bool IsDriveLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

}  // namespace

bool IsRootedFolder(const std::wstring& folder) {
  // A forward slash after the drive colon also counts: "c:/Users" is rooted, while "c:Users" is
  // not.
  if (folder.size() >= 3 && IsDriveLetter(folder[0]) && folder[1] == L':' && (folder[2] == L'\\' || folder[2] == L'/'))
    return true;
  // "\\server\share": the server's name follows the two backslashes at once.
  return folder.size() >= 3 && folder[0] == L'\\' && folder[1] == L'\\' && folder[2] != L'\\';
}

ShortcutPlan PlanShortcuts(const std::wstring& mainExePath, const std::wstring& installDir,
                           const ShortcutFolders& folders, const std::wstring& productName) {
  ShortcutPlan plan;
  const std::wstring linkName = productName + L".lnk";
  if (IsRootedFolder(folders.commonDesktop)) {
    plan.sharedFolder = folders.commonDesktop + L"\\" + kSharedSoftwareFolderName + L"\\";
    plan.sharedLink = {mainExePath, plan.sharedFolder + linkName};
  }
  if (IsRootedFolder(folders.desktop)) plan.links.push_back({mainExePath, folders.desktop + L"\\" + linkName});
  if (IsRootedFolder(folders.programs)) {
    plan.programGroup = folders.programs + L"\\" + productName + L"\\";
    plan.links.push_back({mainExePath, plan.programGroup + linkName});
    // The uninstall target relies on installDir already ending with a backslash; no separator is
    // added here.
    plan.links.push_back({installDir + kUninstallerName, plan.programGroup + kUninstallLinkName + L".lnk"});
  }
  return plan;
}

std::wstring WorkingFolderOf(const std::wstring& target) {
  // Only backslashes count: "C:\App\x.exe" gives "C:\App", and a path with only forward slashes
  // comes back whole.
  size_t last = target.rfind(L'\\');
  return last == std::wstring::npos ? target : target.substr(0, last);
}
