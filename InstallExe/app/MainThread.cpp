#include "app/MainThread.h"

#include "base/ThreadManager.h"
#include "net/CurlGlobalInit.h"

MainThread::MainThread() : nbase::FrameworkThread("MainThread") {}

MainThread::~MainThread() = default;

void MainThread::Init() {
  nbase::ThreadManager::RegisterThread(nbase::kThreadUi);
  // libcurl's global state must exist before any other thread can create a
  // transfer handle (the window-opened report, the install job).
  EnsureCurlGlobalInit();
  StartMiscThread();
  OpenInstallerWindow();
}

void MainThread::StartMiscThread() {
  miscThread_ = std::make_unique<MiscThread>();
  // Start waits until the thread has registered identifier 1, so tasks can be
  // posted to it as soon as this returns. When the thread cannot be created,
  // posting to identifier 1 fails and no install job ever starts.
  miscThread_->Start(nbase::MessageLoop::Kind::kTaskOnly);
}

void MainThread::OpenInstallerWindow() {
  // The window toolkit is not part of this build yet: the UI loop runs
  // without a window until it receives WM_QUIT.
}

void MainThread::Cleanup() {
  StopMiscThread();
  nbase::ThreadManager::UnregisterThread();
}

void MainThread::StopMiscThread() {
  if (!miscThread_) return;
  if (miscThread_->IsRunning()) {
    // The quit queues behind whatever the thread is running: an install job
    // in progress finishes before the process can exit.
    miscThread_->Stop();
    miscThread_->Join();
  }
  miscThread_.reset();
}
