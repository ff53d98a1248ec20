// Owns one reference to a COM interface and releases it once.
#pragma once

#include <unknwn.h>

template <typename T>
class ScopedComPtr {
 public:
  ScopedComPtr() = default;
  ScopedComPtr(const ScopedComPtr&) = delete;
  ScopedComPtr& operator=(const ScopedComPtr&) = delete;
  ~ScopedComPtr() {
    if (ptr_) ptr_->Release();
  }

  T* get() const { return ptr_; }
  T* operator->() const { return ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }

  // For functions that hand out a new reference through a void** argument
  // (CoCreateInstance, QueryInterface). Only valid while empty: a held
  // reference would be leaked.
  void** Receive() {
    return reinterpret_cast<void**>(&ptr_);
  }

 private:
  T* ptr_ = nullptr;
};
