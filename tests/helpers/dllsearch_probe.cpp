// dllsearch_probe [--harden] NAME.dll...
// Loads each DLL by plain name, as a delay-loaded import does, after applying
// the program's DLL search hardening when --harden is given. Prints each
// module's path (or "-" when it could not be loaded).
#include <windows.h>

#include <cstdio>
#include <cwchar>

#include "system/SystemLibrary.h"

int wmain(int argc, wchar_t** argv) {
  int first = 1;
  if (argc > 1 && wcscmp(argv[1], L"--harden") == 0) {
    HardenDllSearch();
    first = 2;
  }
  for (int i = first; i < argc; ++i) {
    HMODULE m = LoadLibraryW(argv[i]);
    wchar_t path[MAX_PATH] = L"-";
    if (m) GetModuleFileNameW(m, path, MAX_PATH);
    wprintf(L"%ls %ls\n", argv[i], path);
  }
  return 0;
}
