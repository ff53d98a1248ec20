/*
 * Creates the product's shell links. The shell folders are looked up, PlanShortcuts turns them
 * into paths, and each link is written through a fresh ShellLink COM object saved via
 * IPersistFile. The program group is created before its links; the shared-folder link is written
 * only when that folder is already a directory.
 */
#include "install/Shortcuts.h"

#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>

#include "base/ScopedComPtr.h"
#include "system/ScopedComInit.h"
#include "system/ShellFolders.h"

namespace {

std::wstring CommonDesktopFolder() {
  wchar_t path[MAX_PATH] = {};
  // FALSE means a missing folder is not created; a failed lookup gives "", which the plan treats
  // as an unknown folder.
  if (!SHGetSpecialFolderPathW(nullptr, path, CSIDL_COMMON_DESKTOPDIRECTORY, FALSE)) return std::wstring();
  return path;
}

}  // namespace

bool CreateShellLink(const std::wstring& target, const std::wstring& linkPath) {
  DeleteFileW(linkPath.c_str());
  // The install thread may run other COM work between links; each link
  // brings its own initialisation so it never depends on that state.
  ScopedComInit com(ScopedComInit::Ole::kWith);
  nbase::ScopedComPtr<IShellLinkW> link;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.Receive())))
    return false;
  if (FAILED(link->SetPath(target.c_str())) || FAILED(link->SetWorkingDirectory(WorkingFolderOf(target).c_str())))
    return false;
  nbase::ScopedComPtr<IPersistFile> file;
  if (FAILED(link->QueryInterface(IID_IPersistFile, file.Receive()))) return false;
  return SUCCEEDED(file->Save(linkPath.c_str(), TRUE));
}

ShortcutFolders LookUpShortcutFolders() {
  return ShortcutFolders{GetDesktopFolder(), GetProgramsFolder(), CommonDesktopFolder()};
}

void CreateShortcuts(const InstallContext& context, const ShortcutFolders& folders) {
  ShortcutPlan plan = PlanShortcuts(MainExePath(context), context.installDir, folders);
  // SHCreateDirectory's result is ignored: if the group cannot be made, saving its links fails and
  // the failure goes unreported.
  if (!plan.programGroup.empty()) SHCreateDirectory(nullptr, plan.programGroup.c_str());
  if (!plan.sharedFolder.empty() && PathIsDirectoryW(plan.sharedFolder.c_str()))
    CreateShellLink(plan.sharedLink.target, plan.sharedLink.linkPath);
  for (const ShortcutLink& link : plan.links) CreateShellLink(link.target, link.linkPath);
}

void CreateShortcuts(const InstallContext& context) { CreateShortcuts(context, LookUpShortcutFolders()); }
