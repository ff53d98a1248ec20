/*
 * Pure text rules for path separators and parent folders, with no file-system access.
 */
#include "system/PathText.h"

bool IsPathSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool EndsWithSeparator(const std::wstring& name) { return !name.empty() && IsPathSeparator(name.back()); }

std::wstring StripTrailingSeparators(std::wstring path) {
  while (EndsWithSeparator(path)) path.pop_back();
  return path;
}

std::wstring ParentFolder(const std::wstring& path) {
  std::wstring folder = StripTrailingSeparators(path);
  while (!folder.empty() && !IsPathSeparator(folder.back())) folder.pop_back();
  return StripTrailingSeparators(folder);
}
