#pragma once

#include <functional>

namespace nbase {

// A unit of work posted to a thread: no arguments, no result.
using Closure = std::function<void()>;

// Identifiers of the threads registered with ThreadManager.
enum ThreadId : int {
  kThreadUi = 0,
  kThreadGlobalMisc = 1,
};

}  // namespace nbase
