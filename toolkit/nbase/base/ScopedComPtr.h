// COM ownership: one reference to an interface, and memory the COM task
// allocator handed out.
#pragma once

#include <objbase.h>
#include <unknwn.h>

#include "base/ScopedGeneric.h"

namespace nbase {

// Owns one reference to a COM interface and releases it once.
template <typename T>
class ScopedComPtr {
 public:
  ScopedComPtr() = default;
  // Takes over a reference the caller owns.
  explicit ScopedComPtr(T* adopt) : ptr_(adopt) {}
  ScopedComPtr(const ScopedComPtr&) = delete;
  ScopedComPtr& operator=(const ScopedComPtr&) = delete;
  ~ScopedComPtr() { reset(); }

  T* get() const { return ptr_; }
  T* operator->() const { return ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }

  void reset(T* adopt = nullptr) {
    if (ptr_) ptr_->Release();
    ptr_ = adopt;
  }
  // For functions that hand out a new reference through a void** argument
  // (CoCreateInstance, QueryInterface). Releases what is held first, so
  // nothing leaks.
  void** Receive() {
    reset();
    return reinterpret_cast<void**>(&ptr_);
  }

 private:
  T* ptr_ = nullptr;
};

// Memory from CoTaskMemAlloc (shell paths, item lists).
template <typename T>
struct CoTaskMemTraits {
  static T* InvalidValue() { return nullptr; }
  static bool IsValid(T* p) { return p != nullptr; }
  static void Free(T* p) { CoTaskMemFree(p); }
};
template <typename T>
using ScopedCoTaskMem = ScopedGeneric<T*, CoTaskMemTraits<T>>;

}  // namespace nbase
