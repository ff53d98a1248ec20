#include "system/FileUtil.h"

#include <windows.h>

bool IsFolder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(StripTrailingSeparators(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::wstring TempFolderPath() {
  wchar_t buffer[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
  if (length == 0 || length > MAX_PATH) return std::wstring();
  return std::wstring(buffer, length);
}

bool CreateMissingFolders(const std::wstring& folder, std::vector<std::wstring>* created) {
  // Pass 1: from the folder upwards, collect the levels that are missing
  // until one exists (a file there stops the walk too; creating below it
  // then fails).
  std::vector<std::wstring> missing;
  std::wstring level = StripTrailingSeparators(folder);
  for (; !level.empty(); level = ParentFolder(level)) {
    if (GetFileAttributesW(level.c_str()) != INVALID_FILE_ATTRIBUTES) break;
    missing.push_back(level);
  }
  if (level.empty()) return false;
  // Pass 2: create them outermost first. A level someone else creates
  // meanwhile fails here but exists all the same.
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (CreateDirectoryW(it->c_str(), nullptr) && created) created->push_back(*it);
  }
  return IsFolder(folder);
}
