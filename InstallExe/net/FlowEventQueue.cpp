/*
 * Events wait in a shared state, and one drain at a time sends them in posting order. Post starts
 * a drain only when none is running. Drain stamps and sends each event outside the lock and raises
 * a done counter, which WaitUntilSent compares with an event's number.
 */
#include "net/FlowEventQueue.h"

#include <chrono>
#include <utility>

#include "base/DetachedThread.h"

FlowEventQueue::Sender FlowEventQueue::DefaultSender() {
  return [](const FlowEvent& event) { SendFlowEvent(event); };
}

FlowEventQueue::FlowEventQueue(Sender send, Clock now) : state_(std::make_shared<State>()) {
  state_->send = std::move(send);
  state_->now = std::move(now);
}

uint64_t FlowEventQueue::Post(FlowEvent event) {
  uint64_t number;
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->queue.push_back(std::move(event));
    number = ++state_->posted;
    // A running drain will still reach this event, because it checks for an empty queue and clears
    // sending under this same lock.
    if (state_->sending) return number;
    state_->sending = true;
  }
  // Detached: a request that hangs must not hold up the process's end.
  if (!nbase::StartDetachedThread([state = state_] { Drain(state); })) {
    // Out of threads: send here, late rather than never.
    Drain(state_);
  }
  return number;
}

void FlowEventQueue::Drain(const std::shared_ptr<State>& state) {
  std::unique_lock<std::mutex> lock(state->mutex);
  while (!state->queue.empty()) {
    FlowEvent event = std::move(state->queue.front());
    state->queue.pop_front();
    // Unlocked during the request, so Post never waits for the server.
    lock.unlock();
    event.time = state->now();
    state->send(event);
    lock.lock();
    // Events finish in order, so done 3 means events 1 to 3 are through.
    ++state->done;
    state->changed.notify_all();
  }
  state->sending = false;
}

bool FlowEventQueue::WaitUntilSent(uint32_t timeoutMs) {
  uint64_t last;
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    last = state_->posted;
  }
  return WaitUntilSent(last, timeoutMs);
}

bool FlowEventQueue::WaitUntilSent(uint64_t number, uint32_t timeoutMs) {
  std::unique_lock<std::mutex> lock(state_->mutex);
  auto sent = [&] { return state_->done >= number; };
  if (timeoutMs == kNoLimit) {
    state_->changed.wait(lock, sent);
    return true;
  }
  return state_->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), sent);
}
