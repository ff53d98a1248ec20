// The registry of threads by identifier, through which any code posts a task
// to a thread without holding a pointer to it. Its table is guarded by its own
// lock; every function is safe to call from any thread.
#pragma once

#include <chrono>
#include <utility>

#include "base/Task.h"

namespace nbase {

class ThreadManager {
 public:
  // Makes the calling thread's current loop reachable under `id`. False when
  // the thread has no loop, is registered already, or `id` is taken.
  static bool RegisterThread(int id);
  // Removes the calling thread's registration, if any.
  static void UnregisterThread();
  // The identifier the calling thread registered, or -1.
  static int CurrentThreadId();

  // Queues `task` to the thread registered under `id`; it runs there later, in
  // posting order, never synchronously. Returns false and drops the task when
  // no thread has that identifier or its loop has ended. No task is run or
  // destroyed while the registry is locked: a dropped task is destroyed on
  // the posting thread after the lock is released, so its destructor may
  // post again or register and unregister threads.
  static bool PostTask(int id, Closure task);
  // As PostTask, running the task once `delay` has passed.
  static bool PostDelayedTask(int id, Closure task, std::chrono::milliseconds delay);
};

// Shorthands used throughout the program.
inline bool PostTask(int threadId, Closure task) {
  return ThreadManager::PostTask(threadId, std::move(task));
}
// Runs `task` on the UI thread once `delayMs` milliseconds have passed.
inline bool PostDelayedTask(Closure task, int delayMs) {
  return ThreadManager::PostDelayedTask(kThreadUi, std::move(task), std::chrono::milliseconds(delayMs));
}

}  // namespace nbase
