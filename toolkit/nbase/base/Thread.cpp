#include "base/Thread.h"

#include <process.h>

#include <utility>

namespace nbase {

Thread::Thread(std::string name) : name_(std::move(name)) {}

Thread::~Thread() {
  if (thread_) {
    Stop();
    Join();
  }
}

bool Thread::Start(MessageLoop::Kind kind) {
  if (running_ || thread_) return false;
  kind_ = kind;
  stopRequested_ = false;
  started_.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!started_) return false;
  // _beginthreadex rather than CreateThread: the C runtime sets up its
  // per-thread data for threads it starts.
  uintptr_t h = _beginthreadex(nullptr, 0, &Thread::ThreadMain, this, 0, nullptr);
  if (h == 0) return false;
  thread_.reset(reinterpret_cast<HANDLE>(h));
  WaitForSingleObject(started_.get(), INFINITE);
  running_ = true;
  return true;
}

unsigned __stdcall Thread::ThreadMain(void* param) {
  static_cast<Thread*>(param)->Run();
  return 0;
}

void Thread::RunOnCurrentThread(MessageLoop::Kind kind) {
  kind_ = kind;
  running_ = true;
  Run();
  running_ = false;
}

void Thread::Run() {
  std::unique_ptr<MessageLoop> loop = MessageLoop::Create(kind_);
  {
    std::lock_guard<std::mutex> lock(loopMutex_);
    loop_ = loop.get();
  }
  // The loop is current on this thread from its creation to its destruction,
  // so Init and Cleanup can register the thread and post to it.
  Init();
  if (started_) SetEvent(started_.get());
  loop->Run();
  Cleanup();
  {
    std::lock_guard<std::mutex> lock(loopMutex_);
    loop_ = nullptr;
  }
}

bool Thread::PostTask(Closure task) {
  // A task the ended loop does not take is destroyed with the argument,
  // after the lock: its destructor may post to this thread again.
  std::unique_lock<std::mutex> lock(loopMutex_);
  const bool posted = loop_ && loop_->TryPostTask(task);
  lock.unlock();
  return posted;
}

void Thread::Stop() {
  std::lock_guard<std::mutex> lock(loopMutex_);
  if (stopRequested_ || !loop_) return;
  stopRequested_ = true;
  loop_->PostQuit();
}

void Thread::Join() {
  if (!thread_) return;
  if (WaitForSingleObject(thread_.get(), INFINITE) != WAIT_OBJECT_0) TerminateThread(thread_.get(), 0);
  thread_.reset();
  running_ = false;
}

}  // namespace nbase
