/*
 * Checks that the queue orders tasks by due time, keeps posting order among equal times, and hands
 * out only tasks due by the given instant.
 */
#include "base/DelayedTaskQueue.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using nbase::DelayedTaskQueue;
using std::chrono::milliseconds;

TEST(DelayedTaskQueueTest, TakesDueTasksInDueThenPostingOrder) {
  DelayedTaskQueue q;
  const auto t0 = DelayedTaskQueue::Clock::time_point{};
  std::string log;
  q.Push(t0 + milliseconds(30), [&] { log += "c"; });
  q.Push(t0 + milliseconds(10), [&] { log += "a"; });
  q.Push(t0 + milliseconds(20), [&] { log += "b1"; });
  q.Push(t0 + milliseconds(20), [&] { log += "b2"; });
  q.Push(t0 + milliseconds(40), [&] { log += "d"; });

  EXPECT_EQ(q.NextDue(), t0 + milliseconds(10));
  // At 9 ms nothing is due, since the earliest task is due at 10.
  EXPECT_TRUE(q.TakeDue(t0 + milliseconds(9)).empty());

  // Due at 20 inclusive: a, then b1 before b2 as posted.
  for (auto& task : q.TakeDue(t0 + milliseconds(20))) task();
  EXPECT_EQ(log, "ab1b2");
  EXPECT_EQ(q.size(), 2u);
  EXPECT_EQ(q.NextDue(), t0 + milliseconds(30));

  for (auto& task : q.TakeDue(t0 + milliseconds(100))) task();
  EXPECT_EQ(log, "ab1b2cd");
  EXPECT_TRUE(q.empty());
  EXPECT_FALSE(q.NextDue().has_value());
}

}  // namespace
