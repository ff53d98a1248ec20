// The text rules of paths: separators and parent folders. Pure, so the
// entry-name rules that build on them are too.
#pragma once

#include <string>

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
