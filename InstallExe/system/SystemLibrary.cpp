#include "system/SystemLibrary.h"

#include <string>

namespace {

#ifndef LOAD_LIBRARY_SEARCH_SYSTEM32
#define LOAD_LIBRARY_SEARCH_SYSTEM32 0x00000800
#endif

using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
using SetDllDirectoryWFn = BOOL(WINAPI*)(LPCWSTR);

// kernel32 is always loaded and always the system's own.
FARPROC Kernel32Proc(const char* name) {
  return GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name);
}

bool SearchFlagsSupported() {
  // LoadLibraryEx accepts the LOAD_LIBRARY_SEARCH_* flags exactly where
  // SetDefaultDllDirectories exists.
  static const bool supported = Kernel32Proc("SetDefaultDllDirectories") != nullptr;
  return supported;
}

}  // namespace

bool HardenDllSearch() {
  auto setDefault = reinterpret_cast<SetDefaultDllDirectoriesFn>(Kernel32Proc("SetDefaultDllDirectories"));
  if (setDefault && setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32)) return true;
  if (auto setDllDirectory = reinterpret_cast<SetDllDirectoryWFn>(Kernel32Proc("SetDllDirectoryW")))
    setDllDirectory(L"");
  return false;
}

HMODULE LoadSystemLibrary(const wchar_t* fileName) {
  if (SearchFlagsSupported()) return LoadLibraryExW(fileName, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  wchar_t dir[MAX_PATH];
  UINT n = GetSystemDirectoryW(dir, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return nullptr;
  std::wstring path(dir, n);
  path += L'\\';
  path += fileName;
  return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}
