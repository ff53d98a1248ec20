#include "base/TaskMessageLoop.h"

namespace nbase {

void TaskMessageLoop::ScheduleWork() {
  {
    std::lock_guard<std::mutex> lock(wakeMutex_);
    workScheduled_ = true;
  }
  wake_.notify_one();
}

void TaskMessageLoop::DoRun() {
  for (;;) {
    if (!RunPendingWork()) return;
    // Work posted after RunPendingWork took its batch sets workScheduled_,
    // so the wait below cannot miss it.
    auto nextDue = NextDelayedDue();
    std::unique_lock<std::mutex> lock(wakeMutex_);
    auto scheduled = [this] { return workScheduled_; };
    if (nextDue)
      wake_.wait_until(lock, *nextDue, scheduled);
    else
      wake_.wait(lock, scheduled);
    workScheduled_ = false;
  }
}

}  // namespace nbase
