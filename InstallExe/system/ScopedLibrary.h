// Owns a module handle from LoadLibrary and frees it once.
#pragma once

#include <windows.h>

class ScopedLibrary {
 public:
  explicit ScopedLibrary(HMODULE module) : module_(module) {}
  ScopedLibrary(const ScopedLibrary&) = delete;
  ScopedLibrary& operator=(const ScopedLibrary&) = delete;
  ~ScopedLibrary() {
    if (module_) FreeLibrary(module_);
  }

  HMODULE get() const { return module_; }
  explicit operator bool() const { return module_ != nullptr; }

  // The named export cast to the function pointer type F (declare F with
  // WINAPI), or null when the module or the export is missing.
  template <typename F>
  F Proc(const char* name) const {
    return module_ ? reinterpret_cast<F>(GetProcAddress(module_, name)) : nullptr;
  }

 private:
  HMODULE module_;
};
