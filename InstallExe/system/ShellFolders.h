// The user's Desktop and Start-menu Programs folders, where the installer
// places its shortcuts.
#pragma once

#include <windows.h>
#include <shlobj.h>

#include <string>

// The Shell Folders key of the current user, holding "Desktop", "Programs"
// and the other per-user folder paths as plain text.
constexpr char kShellFoldersKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// Path of a known folder (SHGetKnownFolderPath, looked up at run time so the
// program still starts on Windows XP), or "" when it cannot be had.
// `flags` are the KF_FLAG_* bits (0x8000 creates a missing folder).
std::wstring QueryKnownFolder(const KNOWNFOLDERID& id, DWORD flags = 0);

// Value `valueName` of `keyPath` under `root`, converted from the system's
// code page; when that value is missing or empty, QueryKnownFolder(fallback)
// instead. When the value cannot represent the path (it holds '?'), the
// known folder `sameFolder` names (the value's own folder) is asked, or
// `fallback` when none is given. "" when neither gives a path.
std::wstring ShellFolderPath(HKEY root, const std::string& keyPath, const std::string& valueName,
                             const KNOWNFOLDERID& fallback, const KNOWNFOLDERID* sameFolder = nullptr);

// The user's Desktop folder, without a trailing backslash; "" when unknown.
std::wstring GetDesktopFolder();

// The user's Start-menu Programs folder, without a trailing backslash. When
// the Shell Folders value is missing, the fallback is the Start Menu folder
// itself (one level above Programs); when it cannot represent the path, the
// Programs known folder; "" when neither is known.
std::wstring GetProgramsFolder();

// The user's local application-data folder, created when missing and ending
// with a backslash; "" when the system cannot say. Windows XP has no known
// folders, so there the older CSIDL lookup answers.
std::wstring LocalAppDataFolder();

// The user's roaming application-data folder, as above.
std::wstring RoamingAppDataFolder();
