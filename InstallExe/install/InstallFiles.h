// Thin adapters over the Win32 file functions that extraction uses (on top
// of the shared ones in FileUtil.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/ScopedHandle.h"
#include "system/FileUtil.h"

// Size of the file at `path` as the directory listing reports it
// (FindFirstFileW), or -1 when nothing is found there, also when the path
// ends with a separator.
int64_t QueryFileSize(const std::wstring& path);

// Opens the folder at `path` itself (not what a link there points at) and
// returns the handle when it is a real folder: a directory without a
// reparse point, judged by the handle and by the name (Wine shows a link as
// one only by name). Opened without delete sharing, so while the handle is
// held nobody can rename the folder away and put a link in its place.
// An invalid handle otherwise.
nbase::ScopedHandle HoldRealFolder(const std::wstring& path);

// Creates a new folder in `parent` (ending with a backslash) named `prefix`
// followed by random hex digits, never one that exists already (nor a link
// planted under such a name): the folder is always one this call made.
// Returns it with a trailing backslash, or "" when none could be made.
std::wstring CreateFreshFolder(const std::wstring& parent, const std::wstring& prefix);

// Deletes the file at `path` so a new one can take its place, clearing its
// read-only attribute first (DeleteFileW refuses read-only files). A folder is
// not touched. True when no file remains at `path`.
bool DeleteTargetFile(const std::wstring& path);
