/*
 * Implements posting and draining for both loop kinds: posts go under mutex_ into incoming_ or
 * delayed_, then ScheduleWork wakes the derived loop, whose DoRun calls RunPendingWork until it
 * reports the quit. Run then clears accepting_, so later posts fail, and drops what remains
 * outside the lock. A thread-local pointer makes the loop current from construction to
 * destruction.
 */
#include "base/MessageLoop.h"

#include <utility>
#include <vector>

#include "base/TaskMessageLoop.h"
#include "base/UiMessageLoop.h"

namespace nbase {

namespace {
thread_local MessageLoop* tlsCurrentLoop = nullptr;
}

std::unique_ptr<MessageLoop> MessageLoop::Create(Kind kind) {
  if (kind == Kind::kUi) return std::unique_ptr<MessageLoop>(new UiMessageLoop());
  return std::unique_ptr<MessageLoop>(new TaskMessageLoop());
}

MessageLoop* MessageLoop::Current() {
  return tlsCurrentLoop;
}

MessageLoop::MessageLoop(Kind kind) : kind_(kind) {
  tlsCurrentLoop = this;
}

MessageLoop::~MessageLoop() {
  // Clears the slot only if a newer loop on this thread has not replaced it.
  if (tlsCurrentLoop == this) tlsCurrentLoop = nullptr;
}

bool MessageLoop::Enqueue(Closure& task, bool quit) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Once the loop has ended, the task stays unmoved in the caller's Closure.
    if (!accepting_) return false;
    incoming_.push_back(Pending{std::move(task), quit});
  }
  ScheduleWork();
  return true;
}

// A task not taken is destroyed with the parameter, after the lock.
bool MessageLoop::PostTask(Closure task) {
  return TryPostTask(task);
}

bool MessageLoop::TryPostTask(Closure& task) {
  return Enqueue(task, false);
}

void MessageLoop::PostQuit() {
  Closure none;
  Enqueue(none, true);
}

bool MessageLoop::PostDelayedTask(Closure task, std::chrono::milliseconds delay) {
  return TryPostDelayedTask(task, delay);
}

bool MessageLoop::TryPostDelayedTask(Closure& task, std::chrono::milliseconds delay) {
  // A negative delay is treated as zero, so the task is due at once.
  if (delay.count() < 0) delay = std::chrono::milliseconds(0);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!accepting_) return false;
    delayed_.Push(DelayedTaskQueue::Clock::now() + delay, std::move(task));
  }
  // The loop re-arms its wake-up time for the new earliest task.
  ScheduleWork();
  return true;
}

void MessageLoop::Run() {
  DoRun();
  // From here on nothing posted runs; whatever is still queued is dropped,
  // outside the lock since destroying a task may post another.
  std::deque<Pending> dropped;
  DelayedTaskQueue droppedDelayed;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    accepting_ = false;
    dropped.swap(incoming_);
    std::swap(droppedDelayed, delayed_);
  }
}

bool MessageLoop::RunPendingWork() {
  if (quitReached_) return false;
  std::deque<Pending> batch;
  std::vector<Closure> due;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    batch.swap(incoming_);
    due = delayed_.TakeDue(DelayedTaskQueue::Clock::now());
  }
  for (auto& pending : batch) {
    // Tasks queued behind the quit, and due delayed tasks taken this round, are destroyed unrun
    // with batch and due; quitReached_ stops later calls.
    if (pending.quit) {
      quitReached_ = true;
      OnQuitReached();
      return false;
    }
    pending.task();
  }
  // Due delayed tasks run only after every plain task taken this round.
  for (auto& task : due) task();
  return true;
}

std::optional<DelayedTaskQueue::Clock::time_point> MessageLoop::NextDelayedDue() {
  std::lock_guard<std::mutex> lock(mutex_);
  return delayed_.NextDue();
}

}  // namespace nbase
