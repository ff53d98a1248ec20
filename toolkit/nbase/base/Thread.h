// A thread that owns a message loop.
//
// Start() runs the loop on a new operating-system thread; RunOnCurrentThread()
// runs it on the calling thread (the process's main thread for the UI). Either
// way Run() creates the loop, calls Init(), signals that the thread has
// started, runs the loop, calls Cleanup() and destroys the loop. Init and
// Cleanup run on the thread itself.
#pragma once

#include <windows.h>

#include <memory>
#include <mutex>
#include <string>

#include "base/MessageLoop.h"
#include "base/ScopedHandle.h"

namespace nbase {

class Thread {
 public:
  explicit Thread(std::string name);
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;
  // Stops and joins a thread still running; derived classes should do so
  // themselves first, since their Cleanup cannot run once they are destroyed.
  virtual ~Thread();

  // Starts a new thread at default priority running a loop of `kind` and waits,
  // without time limit, until its Init has run. Returns false, without waiting,
  // when the thread cannot be created or is already running.
  bool Start(MessageLoop::Kind kind = MessageLoop::Kind::kTaskOnly);

  // Runs a loop of `kind` on the calling thread; returns after Cleanup.
  void RunOnCurrentThread(MessageLoop::Kind kind);

  // Asks the loop to end after the tasks already posted (once; later calls do
  // nothing).
  void Stop();

  // For a thread made by Start(): waits without time limit for it to end, and
  // terminates it only if the wait itself fails. Then closes its handle.
  void Join();

  bool IsRunning() const { return running_; }
  const std::string& name() const { return name_; }

  // The thread's loop while it runs, else null. Posting to it is safe from any
  // thread while the loop exists.
  bool PostTask(Closure task);

 protected:
  virtual void Init() {}
  virtual void Cleanup() {}

 private:
  static unsigned __stdcall ThreadMain(void* param);
  void Run();

  const std::string name_;
  MessageLoop::Kind kind_ = MessageLoop::Kind::kTaskOnly;
  ScopedHandle thread_;
  ScopedHandle started_;
  bool running_ = false;
  bool stopRequested_ = false;

  std::mutex loopMutex_;  // guards loop_ against its creation and destruction
  MessageLoop* loop_ = nullptr;
};

}  // namespace nbase
