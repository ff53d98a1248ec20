// Where a helper program built beside the running test program lies.
#pragma once

#include <windows.h>

#include <string>

// Full path of `fileName` in the running program's own folder.
inline std::wstring HelperProgramPath(const std::wstring& fileName) {
  wchar_t self[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
  const std::wstring path(self, n);
  return path.substr(0, path.find_last_of(L'\\') + 1) + fileName;
}
