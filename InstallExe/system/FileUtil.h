// Folders: thin adapters over the Win32 file functions that every layer
// shares (the text rules for separators and parents are PathText's).
#pragma once

#include <string>
#include <vector>

#include "system/PathText.h"

// True when `path` (trailing separators ignored) names an existing folder.
bool IsFolder(const std::wstring& path);

// The user's temporary folder as GetTempPathW reports it (ending with a
// backslash), or "" when the system gives none that fits MAX_PATH.
std::wstring TempFolderPath();

// Creates `folder` and any missing folders above it, one level at a time from
// the outermost missing one. True when `folder` exists as a folder afterwards
// (also when someone else made it meanwhile). A folder is made only below one
// that exists: a path none of whose levels exists (a relative name, a drive
// that is not there) makes nothing and fails, rather than landing below
// whatever the current folder happens to be. When `created` is given, the
// folders this call made are appended to it, outermost first, so a caller
// can take them away again.
bool CreateMissingFolders(const std::wstring& folder, std::vector<std::wstring>* created = nullptr);
