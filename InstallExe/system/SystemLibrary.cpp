#include "system/SystemLibrary.h"

#include <delayimp.h>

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

// The delay-load helper asks this before it loads an imported DLL; a module
// returned here is used as it is, so the helper's own LoadLibraryA(name)
// never runs for a DLL the system folder has.
FARPROC WINAPI LoadDelayedImport(unsigned notification, PDelayLoadInfo info) {
  if (notification != dliNotePreLoadLibrary || !info || !info->szDll) return nullptr;
  wchar_t name[MAX_PATH];
  const int n = MultiByteToWideChar(CP_ACP, 0, info->szDll, -1, name, MAX_PATH);
  if (n <= 0) return nullptr;
  // A plain file name only: anything with a folder in it is not ours to place.
  for (const wchar_t* c = name; *c; ++c) {
    if (*c == L'\\' || *c == L'/' || *c == L':') return nullptr;
  }
  return reinterpret_cast<FARPROC>(LoadSystemLibrary(name));
}

}  // namespace

bool HardenDllSearch(DefaultDllDirectories defaultDirectories) {
  __pfnDliNotifyHook2 = &LoadDelayedImport;
  auto setDefault = reinterpret_cast<SetDefaultDllDirectoriesFn>(Kernel32Proc("SetDefaultDllDirectories"));
  if (defaultDirectories == DefaultDllDirectories::kSet && setDefault && setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32))
    return true;
  if (auto setDllDirectory = reinterpret_cast<SetDllDirectoryWFn>(Kernel32Proc("SetDllDirectoryW")))
    setDllDirectory(L"");
  return false;
}

HMODULE LoadSystemLibrary(const wchar_t* fileName) {
  wchar_t dir[MAX_PATH];
  UINT n = GetSystemDirectoryW(dir, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return nullptr;
  std::wstring path(dir, n);
  path += L'\\';
  path += fileName;
  return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}
