// Where the product's shortcuts go and what they point at: pure path
// arithmetic over the folders the shell reports, so tests can check every
// path without touching the file system.
#pragma once

#include <string>
#include <vector>

#include "product/ProductConstants.h"

// The shared folder on the all-users desktop that some machines keep for
// commonly used programs; a link is added there only when it already exists.
constexpr wchar_t kSharedSoftwareFolderName[] = L"常用软件";
// File name (without ".lnk") of the uninstall link in the program group.
constexpr wchar_t kUninstallLinkName[] = L"卸载";
// The package's uninstaller, relative to the install folder.
constexpr wchar_t kUninstallerName[] = L"uninst.exe";

// Folders as the shell reports them, without a trailing backslash; "" when a
// lookup found nothing.
struct ShortcutFolders {
  std::wstring desktop;
  std::wstring programs;
  std::wstring commonDesktop;
};

struct ShortcutLink {
  std::wstring target;
  std::wstring linkPath;
};

struct ShortcutPlan {
  // The Start-menu program group (ending with a backslash) to create before
  // its links; "" when the Programs folder is unknown.
  std::wstring programGroup;
  // The shared software folder (ending with a backslash) to look for; "" when
  // the all-users desktop is unknown. `sharedLink` is made only when this
  // folder exists.
  std::wstring sharedFolder;
  ShortcutLink sharedLink;
  // In creation order: desktop link, Start-menu product link, uninstall
  // link; a link whose folder is unknown is left out.
  std::vector<ShortcutLink> links;
};

// True for a folder that is a full path: "X:\..." or a UNC path
// "\\server\...". An empty or drive-relative text ("\\Lumivane") is not: the
// links would land at the root of whatever drive is current.
bool IsRootedFolder(const std::wstring& folder);

// The shortcuts of a product whose main executable is `mainExePath`,
// installed in `installDir` (ending with a backslash). Folders that are not
// rooted (IsRootedFolder) contribute no links.
ShortcutPlan PlanShortcuts(const std::wstring& mainExePath, const std::wstring& installDir,
                           const ShortcutFolders& folders, const std::wstring& productName = kProductName.wide);

// The working folder a link to `target` gets: `target` up to, not including,
// its last backslash; the whole text when it has none.
std::wstring WorkingFolderOf(const std::wstring& target);
