// Work on threads nobody waits for: every start runs its work exactly once,
// even when threads start and end back to back as a queue's drains do, and
// the work's captures go when it has run.
#include "base/DetachedThread.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <memory>

#include "base/ScopedHandle.h"

namespace {

TEST(DetachedThreadTest, EachStartRunsItsWorkOnceAndThenLetsGoOfIt) {
  // Each thread ends before the next starts, the pattern in which a reused
  // thread record once lost the next thread's work.
  constexpr int kThreads = 300;
  std::atomic<int> ran{0};
  auto captured = std::make_shared<int>(0);
  nbase::ScopedHandle done(CreateEventW(nullptr, FALSE, FALSE, nullptr));
  ASSERT_TRUE(done);
  for (int i = 0; i < kThreads; ++i) {
    ASSERT_TRUE(nbase::StartDetachedThread([&ran, captured, event = done.get()] {
      ran.fetch_add(1);
      SetEvent(event);
    }));
    ASSERT_EQ(WaitForSingleObject(done.get(), 60000), WAIT_OBJECT_0) << "thread " << i << " never ran";
  }
  EXPECT_EQ(ran.load(), kThreads);
  // The last thread may still be ending; its copy of `captured` goes with it.
  for (int i = 0; i < 6000 && captured.use_count() > 1; ++i) Sleep(10);
  EXPECT_EQ(captured.use_count(), 1);
}

TEST(DetachedThreadTest, TheCallerDoesNotWaitForTheWork) {
  nbase::ScopedHandle release(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  nbase::ScopedHandle finished(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  ASSERT_TRUE(release && finished);
  ASSERT_TRUE(nbase::StartDetachedThread([r = release.get(), f = finished.get()] {
    WaitForSingleObject(r, INFINITE);
    SetEvent(f);
  }));
  // Back while the work still waits.
  EXPECT_EQ(WaitForSingleObject(finished.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
  SetEvent(release.get());
  EXPECT_EQ(WaitForSingleObject(finished.get(), 60000), WAIT_OBJECT_0);
}

}  // namespace
