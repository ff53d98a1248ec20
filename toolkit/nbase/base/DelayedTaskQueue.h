// Delayed tasks ordered by due time. Pure data structure: the caller supplies
// the times, so tests drive it without sleeping. Not thread-safe; the message
// loop guards it with its own lock.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <queue>
#include <vector>

#include "base/Task.h"

namespace nbase {

class DelayedTaskQueue {
 public:
  using Clock = std::chrono::steady_clock;

  // Adds a task due at `due`. Tasks with the same due time run in the order
  // they were added.
  void Push(Clock::time_point due, Closure task);

  // Removes and returns, in due order, every task whose due time is at or
  // before `now`.
  std::vector<Closure> TakeDue(Clock::time_point now);

  // The earliest due time, if any task is queued.
  std::optional<Clock::time_point> NextDue() const;

  bool empty() const { return heap_.empty(); }
  size_t size() const { return heap_.size(); }
  void Clear();

 private:
  struct Entry {
    Clock::time_point due;
    uint64_t sequence;
    Closure task;
  };
  struct Later {
    bool operator()(const Entry& a, const Entry& b) const {
      return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
    }
  };
  std::priority_queue<Entry, std::vector<Entry>, Later> heap_;
  uint64_t nextSequence_ = 0;
};

}  // namespace nbase
