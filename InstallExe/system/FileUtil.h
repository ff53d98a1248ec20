// Paths and folders: the text rules for separators and parents, and thin
// adapters over the Win32 file functions that every layer shares.
#pragma once

#include <string>
#include <vector>

// True for '\\' and '/': Windows takes both, and names from archives or
// callers keep the separators they were given.
bool IsPathSeparator(wchar_t c);

// True when the name ends with a separator, as directory entries are stored.
bool EndsWithSeparator(const std::wstring& name);

// `path` without its trailing separators.
std::wstring StripTrailingSeparators(std::wstring path);

// The folder part of `path` (trailing separators ignored, the separators
// before the last component dropped); "" when `path` has no separator.
// "C:\\a\\b/c.txt" -> "C:\\a\\b", "C:\\a\\sub/" -> "C:\\a".
std::wstring ParentFolder(const std::wstring& path);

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
