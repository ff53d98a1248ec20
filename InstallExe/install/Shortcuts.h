// The product's shortcuts: on the user's desktop, in a Start-menu program
// group (product and uninstall links), and in the all-users desktop's shared
// "常用软件" folder when that folder already exists.
//
// Runs on the install job's thread. Failures are not reported: a link that
// cannot be made is simply missing, and the others are still attempted.
#pragma once

#include <string>

#include "install/InstallContext.h"
#include "install/ShortcutPlan.h"

// Writes the shell link file `linkPath` pointing at `target`, with the
// target's folder as working folder and nothing else set. An earlier file of
// that name is deleted first, so a failed save leaves no stale link. COM and
// OLE are initialised on the calling thread for this one link. True when the
// link was saved.
bool CreateShellLink(const std::wstring& target, const std::wstring& linkPath);

// The desktop, Programs and all-users desktop folders, asked of the system
// now; "" for a folder the system does not report.
ShortcutFolders LookUpShortcutFolders();

// Creates the links of PlanShortcuts for `context` in `folders`: the program
// group folder is created (with missing parents); the shared folder never is.
void CreateShortcuts(const InstallContext& context, const ShortcutFolders& folders);

// CreateShortcuts in the folders the system reports for the current user.
void CreateShortcuts(const InstallContext& context);
