#include "base/DelayedTaskQueue.h"

#include <utility>

namespace nbase {

void DelayedTaskQueue::Push(Clock::time_point due, Closure task) {
  heap_.push(Entry{due, nextSequence_++, std::move(task)});
}

std::vector<Closure> DelayedTaskQueue::TakeDue(Clock::time_point now) {
  std::vector<Closure> due;
  while (!heap_.empty() && heap_.top().due <= now) {
    // priority_queue::top is const; the entry is popped right after, so
    // moving the task out of it is safe.
    due.push_back(std::move(const_cast<Entry&>(heap_.top()).task));
    heap_.pop();
  }
  return due;
}

std::optional<DelayedTaskQueue::Clock::time_point> DelayedTaskQueue::NextDue() const {
  if (heap_.empty()) return std::nullopt;
  return heap_.top().due;
}

void DelayedTaskQueue::Clear() {
  heap_ = {};
}

}  // namespace nbase
