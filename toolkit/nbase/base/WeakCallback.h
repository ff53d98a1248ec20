// Weak callbacks: tasks bound to an object that do nothing once the object has
// been destroyed.
//
// Lifetime rule: a weak callback checks whether its object is alive when it
// runs, then calls it. The check and the call are not atomic with respect to
// destruction on another thread, so an object must be destroyed on the thread
// that runs its weak callbacks (the UI thread for windows); builds with checks
// report a weak callback run on another thread than the object's (WeakPtr.h).
// Posting a weak callback to any thread from any thread is fine.
#pragma once

#include <utility>

#include "base/WeakPtr.h"

namespace nbase {

class SupportWeakCallback {
 public:
  SupportWeakCallback() = default;
  // A copy is a different object: it gets weak callbacks of its own.
  SupportWeakCallback(const SupportWeakCallback&) {}
  SupportWeakCallback& operator=(const SupportWeakCallback&) { return *this; }
  virtual ~SupportWeakCallback() = default;

  // Returns a callable that runs `f` with the given arguments while this
  // object is alive and does nothing afterwards.
  template <typename F>
  auto ToWeakCallback(F&& f) const {
    return [weak = weakFactory_.GetWeakPtr(), fn = std::forward<F>(f)](auto&&... args) mutable {
      if (!weak) return;
      fn(std::forward<decltype(args)>(args)...);
    };
  }

 private:
  WeakPtrFactory<const SupportWeakCallback> weakFactory_{this};
};

}  // namespace nbase
