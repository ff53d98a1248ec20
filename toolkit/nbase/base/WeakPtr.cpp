/*
 * Implements the shared liveness flag: IsValid and Invalidate both pass through CheckOwningThread,
 * which binds the flag to the first thread to reach it and, in builds with checks, reports a later
 * call from another thread.
 */
#include "base/WeakPtr.h"

namespace nbase {
namespace internal {

void WeakFlag::CheckOwningThread(const char* message) const {
#if NBASE_DCHECK_IS_ON
  const std::thread::id self = std::this_thread::get_id();
  std::thread::id bound{};
  // The first thread to get here becomes the owner.
  if (owner_.compare_exchange_strong(bound, self)) return;
  // On failure compare_exchange_strong has written the current owner into bound.
  NBASE_DCHECK(bound == self, message);
#else
  (void)message;
#endif
}

bool WeakFlag::IsValid() const {
  CheckOwningThread("WeakPtr dereferenced on another thread than the one its object lives on");
  return valid_.load();
}

void WeakFlag::Invalidate() {
  CheckOwningThread("WeakPtrs invalidated (their object destroyed) on another thread than the one using them");
  valid_ = false;
}

}  // namespace internal
}  // namespace nbase
