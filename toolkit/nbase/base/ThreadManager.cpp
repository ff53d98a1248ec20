#include "base/ThreadManager.h"

#include <map>
#include <mutex>
#include <utility>

#include "base/MessageLoop.h"

namespace nbase {

namespace {

struct Registry {
  std::mutex mutex;
  std::map<int, MessageLoop*> loops;
};

Registry& GetRegistry() {
  // Never destroyed: detached threads may still post while the process exits.
  static Registry* registry = new Registry();
  return *registry;
}

thread_local int tlsRegisteredId = -1;

}  // namespace

bool ThreadManager::RegisterThread(int id) {
  MessageLoop* loop = MessageLoop::Current();
  if (!loop || tlsRegisteredId != -1) return false;
  Registry& r = GetRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  if (!r.loops.emplace(id, loop).second) return false;
  tlsRegisteredId = id;
  return true;
}

void ThreadManager::UnregisterThread() {
  if (tlsRegisteredId == -1) return;
  Registry& r = GetRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.loops.erase(tlsRegisteredId);
  tlsRegisteredId = -1;
}

int ThreadManager::CurrentThreadId() {
  return tlsRegisteredId;
}

// The registry stays locked while the task is handed to the loop: a thread
// unregisters before its loop is destroyed, so the loop cannot go away
// meanwhile. The hand-over only queues the task; one the loop does not take
// (its thread has ended its loop but not unregistered yet) stays in `task`
// and is destroyed after the lock is released, by the caller along with the
// argument, since its destructor may post again or touch the registry.
bool ThreadManager::PostTask(int id, Closure task) {
  Registry& r = GetRegistry();
  std::unique_lock<std::mutex> lock(r.mutex);
  auto it = r.loops.find(id);
  const bool posted = it != r.loops.end() && it->second->TryPostTask(task);
  lock.unlock();
  return posted;
}

bool ThreadManager::PostDelayedTask(int id, Closure task, std::chrono::milliseconds delay) {
  Registry& r = GetRegistry();
  std::unique_lock<std::mutex> lock(r.mutex);
  auto it = r.loops.find(id);
  const bool posted = it != r.loops.end() && it->second->TryPostDelayedTask(task, delay);
  lock.unlock();
  return posted;
}

}  // namespace nbase
