// delayload_probe [--harden | --hook-only]
// Calls a function of version.dll, a delay-loaded import, after applying the
// program's DLL search hardening (--harden), or only its delay-load hook with
// SetDefaultDllDirectories left uncalled, as on a system that lacks it
// (--hook-only). Prints the path version.dll was loaded from.
#include <windows.h>

#include <cstdio>
#include <cwchar>

#include "system/SystemLibrary.h"

int wmain(int argc, wchar_t** argv) {
  if (argc > 1 && wcscmp(argv[1], L"--harden") == 0) HardenDllSearch();
  if (argc > 1 && wcscmp(argv[1], L"--hook-only") == 0) HardenDllSearch(DefaultDllDirectories::kSkip);
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  DWORD unused = 0;
  GetFileVersionInfoSizeW(self, &unused);  // the first call loads version.dll
  wchar_t path[MAX_PATH] = L"-";
  if (HMODULE version = GetModuleHandleW(L"version.dll")) GetModuleFileNameW(version, path, MAX_PATH);
  wprintf(L"version.dll %ls\n", path);
  return 0;
}
