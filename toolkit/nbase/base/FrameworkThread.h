// The toolkit's thread class: a named Thread whose objects can hand out weak
// callbacks. Program threads derive from it and register themselves with
// ThreadManager in Init and unregister in Cleanup.
#pragma once

#include <string>

#include "base/Thread.h"
#include "base/WeakCallback.h"

namespace nbase {

class FrameworkThread : public Thread, public virtual SupportWeakCallback {
 public:
  explicit FrameworkThread(std::string name) : Thread(std::move(name)) {}
};

}  // namespace nbase
