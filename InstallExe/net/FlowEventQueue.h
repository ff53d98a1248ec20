// Sends statistics events one after another on a thread of its own, so that
// no caller waits for the statistics server unless it chooses to.
//
// The server sees the events in the order they were posted, whatever each
// request takes: the job's "succeed" never overtakes the "install" that the
// window posted before starting the job, even when that request is still
// waiting for a server that does not answer. Each event is stamped with the
// time it is sent, as a synchronous report would have been.
//
// Lifetime: the sending thread keeps the queue's state alive, so the owner
// may go away while a request is still running; nothing of the owner is
// touched afterwards. A process that ends while a request runs simply loses
// it (the thread is ended with the process), which WaitUntilSent lets the
// caller bound.
//
// Threading: every operation may be called from any thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "net/StatisticsReport.h"

class FlowEventQueue {
 public:
  using Sender = std::function<void(const FlowEvent&)>;
  using Clock = std::function<int64_t()>;

  // `send` performs one request and returns when it has ended; `now` stamps
  // each event just before it is sent.
  explicit FlowEventQueue(Sender send = DefaultSender(), Clock now = SecondsSince1970);
  FlowEventQueue(const FlowEventQueue&) = delete;
  FlowEventQueue& operator=(const FlowEventQueue&) = delete;

  // Queues `event` and returns at once. Returns the event's number, for
  // WaitUntilSent. When no thread can be started the event is sent on the
  // calling thread instead, so it is never silently lost.
  uint64_t Post(FlowEvent event);

  // No time limit for WaitUntilSent.
  static constexpr uint32_t kNoLimit = 0xFFFFFFFFu;

  // Waits until every event posted so far (or up to and including event
  // `number`) has been sent or given up, at most `timeoutMs` milliseconds.
  // True when they have.
  bool WaitUntilSent(uint32_t timeoutMs);
  bool WaitUntilSent(uint64_t number, uint32_t timeoutMs);

 private:
  static Sender DefaultSender();

  struct State {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<FlowEvent> queue;
    uint64_t posted = 0;  // number of the last event posted
    uint64_t done = 0;    // number of the last event sent or given up
    bool sending = false;  // a thread is draining the queue
    Sender send;
    Clock now;
  };
  static void Drain(const std::shared_ptr<State>& state);

  std::shared_ptr<State> state_;
};
