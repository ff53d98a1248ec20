// Rules for turning an archive entry's stored name into a path inside the
// install folder. Pure text functions: no file-system access, so tests drive
// them directly with tables of names.
//
// An entry name comes from the downloaded archive and is not trusted: it may
// carry a drive, a leading separator, ".." components, or things a Windows
// path can hide (a stream after ':', a device name such as NUL, a trailing
// dot or space that Windows silently drops). Cleaning removes the prefixes
// that would lead out of the folder; what cleaning cannot make harmless is
// refused, and such an entry is not written at all.
#pragma once

#include <string>

#include "system/PathText.h"

// Longest path the Win32 file functions accept without the "\\?\" prefix, not
// counting the terminator; and the longest folder path CreateDirectoryW
// accepts (room must remain for an 8.3 name).
constexpr size_t kMaxPathChars = 259;
constexpr size_t kMaxFolderChars = 247;

// The separator and parent rules (IsPathSeparator, EndsWithSeparator,
// StripTrailingSeparators, ParentFolder) are PathText's: entry names keep the
// separators they were stored with, and both kinds count.

// Applies, until none of them changes the name: drop a drive prefix (second
// character ':'); drop one leading separator; drop everything up to and
// including the first ".." component and the separator after it.
// "C:\\tools\\x.dll" -> "tools\\x.dll", "lib/../../x.dll" -> "x.dll".
std::wstring CleanEntryName(std::wstring name);

// True when a cleaned name may be written under the install folder: it names
// something other than the folder itself, and no component is "..", holds a
// control character or one of < > : " | ? *, ends with '.' or ' ' (other than
// the component "."), or is a device name (CON, NUL, COM1, LPT1, CONIN$, ...,
// also with an extension).
bool IsSafeEntryName(const std::wstring& name);

// installDir + name, or "" when the name is unsafe or the result is too long
// for the Win32 file functions (over kMaxPathChars, or a folder to create
// over kMaxFolderChars). A long name is refused rather than truncated, so a
// cut-off name never lands under a different, possibly meaningful, name.
// `installDir` ends with a backslash; `directory` tells whether the entry is
// a folder (then the whole path is a folder to create).
std::wstring EntryTargetPath(const std::wstring& installDir, const std::wstring& name, bool directory);
