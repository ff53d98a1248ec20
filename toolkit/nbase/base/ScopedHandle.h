// The Win32 handles the program owns, each a ScopedGeneric with the rules of
// its kind.
#pragma once

#include <windows.h>

#include "base/ScopedGeneric.h"

namespace nbase {

// A kernel object. Null and INVALID_HANDLE_VALUE both mean "no handle",
// since Win32 functions return either on failure.
struct HandleTraits {
  static HANDLE InvalidValue() { return nullptr; }
  static bool IsValid(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
  static void Free(HANDLE h) { CloseHandle(h); }
};
using ScopedHandle = ScopedGeneric<HANDLE, HandleTraits>;

// A FindFirstFileW search.
struct FindHandleTraits {
  static HANDLE InvalidValue() { return INVALID_HANDLE_VALUE; }
  static bool IsValid(HANDLE h) { return h != INVALID_HANDLE_VALUE && h != nullptr; }
  static void Free(HANDLE h) { FindClose(h); }
};
using ScopedFindHandle = ScopedGeneric<HANDLE, FindHandleTraits>;

// A module from LoadLibrary.
struct LibraryTraits {
  static HMODULE InvalidValue() { return nullptr; }
  static bool IsValid(HMODULE m) { return m != nullptr; }
  static void Free(HMODULE m) { FreeLibrary(m); }
};
using ScopedLibrary = ScopedGeneric<HMODULE, LibraryTraits>;

// Movable global memory from GlobalAlloc (clipboard data until the
// clipboard takes it).
struct GlobalMemoryTraits {
  static HGLOBAL InvalidValue() { return nullptr; }
  static bool IsValid(HGLOBAL m) { return m != nullptr; }
  static void Free(HGLOBAL m) { GlobalFree(m); }
};
using ScopedGlobalMemory = ScopedGeneric<HGLOBAL, GlobalMemoryTraits>;

// An opened or created registry key.
struct RegistryKeyTraits {
  static HKEY InvalidValue() { return nullptr; }
  static bool IsValid(HKEY k) { return k != nullptr; }
  static void Free(HKEY k) { RegCloseKey(k); }
};
using ScopedRegistryKey = ScopedGeneric<HKEY, RegistryKeyTraits>;

// The named export of `module` cast to the function pointer type F (declare
// F with WINAPI), or null when the module or the export is missing.
template <typename F>
F GetProc(HMODULE module, const char* name) {
  return module ? reinterpret_cast<F>(GetProcAddress(module, name)) : nullptr;
}

}  // namespace nbase
