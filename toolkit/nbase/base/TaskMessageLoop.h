// The task-only loop: runs posted tasks, sleeps while there are none.
#pragma once

#include <condition_variable>
#include <mutex>

#include "base/MessageLoop.h"

namespace nbase {

class TaskMessageLoop final : public MessageLoop {
 public:
  TaskMessageLoop() : MessageLoop(Kind::kTaskOnly) {}

 private:
  void DoRun() override;
  void ScheduleWork() override;

  std::mutex wakeMutex_;
  std::condition_variable wake_;
  bool workScheduled_ = false;
};

}  // namespace nbase
