// Weak callbacks: tasks bound to an object that do nothing once the object has
// been destroyed.
//
// Lifetime rule: a weak callback checks whether its object is alive when it
// runs, then calls it. The check and the call are not atomic with respect to
// destruction on another thread, so an object must be destroyed on the thread
// that runs its weak callbacks (the UI thread for windows). Posting a weak
// callback to any thread from any thread is fine.
#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace nbase {

class SupportWeakCallback {
 public:
  SupportWeakCallback() = default;
  // A copy is a different object: it gets its own liveness flag.
  SupportWeakCallback(const SupportWeakCallback&) : alive_(std::make_shared<char>(1)) {}
  SupportWeakCallback& operator=(const SupportWeakCallback&) { return *this; }
  virtual ~SupportWeakCallback() = default;

  // Returns a callable that runs `f` with the given arguments while this
  // object is alive and does nothing afterwards.
  template <typename F>
  auto ToWeakCallback(F&& f) const {
    return [weak = std::weak_ptr<char>(alive_), fn = std::forward<F>(f)](auto&&... args) mutable {
      if (weak.expired()) return;
      fn(std::forward<decltype(args)>(args)...);
    };
  }

  // True while this object is alive; usable from any thread for a quick check.
  std::weak_ptr<char> GetWeakFlag() const { return alive_; }

 private:
  std::shared_ptr<char> alive_ = std::make_shared<char>(1);
};

}  // namespace nbase
