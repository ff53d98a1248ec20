// Typed weak pointers: a WeakPtr<T> points at an object and knows whether it
// still exists. The object hands them out through a WeakPtrFactory<T>
// member, which invalidates them all when it is destroyed:
//
//   class Page {
//    public:
//     void Later() {
//       PostTask(kThreadUi, [weak = weakFactory_.GetWeakPtr()] {
//         if (!weak) return;  // the page is gone
//         weak->Refresh();
//       });
//     }
//    private:
//     ...
//     // Last member: destroyed first, so the weak pointers are invalid
//     // before any other member goes.
//     WeakPtrFactory<Page> weakFactory_{this};
//   };
//
// Threads: weak pointers may be handed out, copied, moved and destroyed on
// any thread, but the object's liveness is only meaningful on the thread that
// destroys it. So the pointers of one factory are bound to one thread: the
// first thread that dereferences one of them (get(), ->, *, the bool test) or
// invalidates them. Dereferencing or invalidating on another thread is a
// caller's mistake that NBASE_DCHECK reports in builds with checks. Typically
// the object lives on the UI thread, the job's thread holds a WeakPtr and
// posts tasks that use it back to the UI thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <thread>
#include <type_traits>
#include <utility>

#include "base/Check.h"

namespace nbase {

template <typename T>
class WeakPtrFactory;

namespace internal {

// The liveness shared by a factory and the weak pointers it handed out.
class WeakFlag {
 public:
  WeakFlag() = default;
  WeakFlag(const WeakFlag&) = delete;
  WeakFlag& operator=(const WeakFlag&) = delete;

  // True until Invalidate. Binds the flag to the calling thread if it is not
  // bound yet, and checks that thread otherwise.
  bool IsValid() const;
  // Marks the object gone, on the bound thread (binding it if need be).
  void Invalidate();

 private:
  void CheckOwningThread(const char* message) const;

  std::atomic<bool> valid_{true};
  // Default (no thread) until the first dereference or invalidation.
  mutable std::atomic<std::thread::id> owner_{};
};

}  // namespace internal

template <typename T>
class WeakPtr {
 public:
  WeakPtr() = default;
  WeakPtr(std::nullptr_t) {}  // NOLINT: a null weak pointer reads naturally
  WeakPtr(const WeakPtr& other) = default;
  WeakPtr& operator=(const WeakPtr& other) = default;
  // A moved-from pointer is null.
  WeakPtr(WeakPtr&& other) noexcept : flag_(std::move(other.flag_)), ptr_(std::exchange(other.ptr_, nullptr)) {}
  WeakPtr& operator=(WeakPtr&& other) noexcept {
    flag_ = std::move(other.flag_);
    ptr_ = std::exchange(other.ptr_, nullptr);
    return *this;
  }

  // From a weak pointer to a derived class (Window -> View).
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  WeakPtr(const WeakPtr<U>& other) : flag_(other.flag_), ptr_(other.ptr_) {}  // NOLINT: as pointers convert
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  WeakPtr(WeakPtr<U>&& other) noexcept  // NOLINT: as pointers convert
      : flag_(std::move(other.flag_)), ptr_(std::exchange(other.ptr_, nullptr)) {}

  // The object, or null once it has been destroyed (or for a null pointer).
  T* get() const { return flag_ && flag_->IsValid() ? ptr_ : nullptr; }
  T* operator->() const {
    T* object = get();
    NBASE_DCHECK(object != nullptr, "WeakPtr used after its object was destroyed; test it first");
    return object;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }

  // Makes this pointer null; the object is not affected.
  void reset() {
    flag_.reset();
    ptr_ = nullptr;
  }

 private:
  template <typename U>
  friend class WeakPtr;
  friend class WeakPtrFactory<T>;

  WeakPtr(std::shared_ptr<const internal::WeakFlag> flag, T* ptr) : flag_(std::move(flag)), ptr_(ptr) {}

  std::shared_ptr<const internal::WeakFlag> flag_;
  T* ptr_ = nullptr;
};

template <typename T>
class WeakPtrFactory {
 public:
  explicit WeakPtrFactory(T* owner) : owner_(owner) {}
  WeakPtrFactory(const WeakPtrFactory&) = delete;
  WeakPtrFactory& operator=(const WeakPtrFactory&) = delete;
  ~WeakPtrFactory() { flag_->Invalidate(); }

  // A weak pointer to the owner. Any thread may ask for one.
  WeakPtr<T> GetWeakPtr() const { return WeakPtr<T>(flag_, owner_); }

  // Makes every weak pointer handed out so far null, on the bound thread;
  // the ones handed out afterwards are valid again (and bound anew).
  void InvalidateWeakPtrs() {
    flag_->Invalidate();
    flag_ = std::make_shared<internal::WeakFlag>();
  }

  // Whether weak pointers handed out are still around (valid or not).
  bool HasWeakPtrs() const { return flag_.use_count() > 1; }

 private:
  T* const owner_;
  std::shared_ptr<internal::WeakFlag> flag_ = std::make_shared<internal::WeakFlag>();
};

}  // namespace nbase
