// Owns one value of a resource (a handle, a module, a search, an open entry)
// and frees it once, through `Traits`:
//   struct Traits {
//     static T InvalidValue();     // what "nothing owned" looks like
//     static bool IsValid(T value);
//     static void Free(T value);   // called only for a valid value
//   };
// Movable, not copyable. Every owned handle of the program goes through this
// one type (COM interfaces through ScopedComPtr), so ownership reads the same
// everywhere and each kind of resource states its rules once, in its traits.
#pragma once

#include <utility>

namespace nbase {

template <typename T, typename Traits>
class ScopedGeneric {
 public:
  ScopedGeneric() = default;
  explicit ScopedGeneric(T value) : value_(value) {}
  ScopedGeneric(const ScopedGeneric&) = delete;
  ScopedGeneric& operator=(const ScopedGeneric&) = delete;
  ScopedGeneric(ScopedGeneric&& other) noexcept : value_(other.release()) {}
  ScopedGeneric& operator=(ScopedGeneric&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  ~ScopedGeneric() { reset(); }

  T get() const { return value_; }
  bool valid() const { return Traits::IsValid(value_); }
  explicit operator bool() const { return valid(); }

  // Gives the value up without freeing it.
  T release() { return std::exchange(value_, Traits::InvalidValue()); }
  // Frees the value held (if valid) and takes `value`.
  void reset(T value = Traits::InvalidValue()) {
    if (valid()) Traits::Free(value_);
    value_ = value;
  }

 private:
  T value_ = Traits::InvalidValue();
};

}  // namespace nbase
