// A thread's task loop. Two kinds: the Windows UI loop (UiMessageLoop), which
// dispatches window messages and runs tasks between them, and the task-only
// loop (TaskMessageLoop).
//
// Guarantees, for every kind:
//  - Posting never runs the task synchronously, not even from the loop's own
//    thread; PostTask may be called from any thread.
//  - Tasks posted with PostTask run one at a time on the loop's thread, in
//    posting order.
//  - A delayed task runs no earlier than its delay after it was posted; delayed
//    tasks due at the same time run in posting order.
//  - A quit (PostQuit) is queued like a task: the tasks posted before it run,
//    the loop then ends; a task already running finishes first.
//  - Tasks posted after the loop has ended, or queued behind its quit, never
//    run; PostTask returns false once the loop has ended. Dropped tasks are
//    destroyed on the loop's thread when it ends, or on the posting thread.
//  - The loop never runs or destroys a task while it holds its own lock, so
//    a task's destructor may post again.
#pragma once

#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

#include "base/DelayedTaskQueue.h"
#include "base/Task.h"

namespace nbase {

class MessageLoop {
 public:
  enum class Kind { kUi, kTaskOnly };

  // Creates a loop owned by the calling thread: it is that thread's current
  // loop until it is destroyed, and must be run and destroyed there.
  static std::unique_ptr<MessageLoop> Create(Kind kind);
  // The calling thread's loop, or null.
  static MessageLoop* Current();

  MessageLoop(const MessageLoop&) = delete;
  MessageLoop& operator=(const MessageLoop&) = delete;
  virtual ~MessageLoop();

  bool PostTask(Closure task);
  bool PostDelayedTask(Closure task, std::chrono::milliseconds delay);
  void PostQuit();

  // As PostTask and PostDelayedTask, but a task the loop does not take (it
  // has ended) stays in `task`, for the caller to destroy once it holds no
  // lock of its own: destroying a task may post another or touch whatever
  // the caller's lock guards.
  bool TryPostTask(Closure& task);
  bool TryPostDelayedTask(Closure& task, std::chrono::milliseconds delay);

  // Runs the loop on the calling thread until it ends. Call once.
  void Run();

  Kind kind() const { return kind_; }

 protected:
  explicit MessageLoop(Kind kind);

  // Blocks, running work until RunPendingWork reports the quit (or, for the UI
  // loop, until WM_QUIT arrives).
  virtual void DoRun() = 0;
  // Wakes the loop so it calls RunPendingWork soon. Called without the lock
  // held, from any thread.
  virtual void ScheduleWork() = 0;
  // Called on the loop's thread when the queued quit is reached.
  virtual void OnQuitReached() {}

  // Runs the queued tasks and the due delayed tasks. Returns false once the
  // quit has been reached; the loop must then end.
  bool RunPendingWork();
  std::optional<DelayedTaskQueue::Clock::time_point> NextDelayedDue();

 private:
  struct Pending {
    Closure task;
    bool quit = false;
  };
  // Queues `task` (or the quit) unless the loop has ended; `task` is moved
  // from only when it was queued.
  bool Enqueue(Closure& task, bool quit);

  const Kind kind_;
  std::mutex mutex_;
  std::deque<Pending> incoming_;
  DelayedTaskQueue delayed_;
  bool accepting_ = true;
  bool quitReached_ = false;
};

}  // namespace nbase
