// The UI thread ("MainThread", identifier 0): the process's main thread. It
// starts the misc thread, opens the installer window and runs the Windows
// message loop until PostQuitMessage; then it stops and joins the misc thread
// (without time limit, so a running install job ends first), gives queued
// statistics events a short while to leave, and unregisters.
#pragma once

#include <memory>

#include "app/MiscThread.h"
#include "base/FrameworkThread.h"
#include "net/FlowEventQueue.h"
#include "ui/render/GdiplusSession.h"

class MainThread : public nbase::FrameworkThread {
 public:
  MainThread();
  ~MainThread() override;

  // Runs the UI loop on the calling thread; returns once it has ended and the
  // clean-up (misc thread joined) is done.
  void Run() { RunOnCurrentThread(nbase::MessageLoop::Kind::kUi); }

 protected:
  void Init() override;
  void Cleanup() override;

  // Opens the installer window; the window owns itself from then on.
  virtual void OpenInstallerWindow();

 private:
  void StartMiscThread();
  void StopMiscThread();

  std::unique_ptr<MiscThread> miscThread_;
  // The statistics events of the window and the job, in order.
  std::shared_ptr<FlowEventQueue> flowEvents_ = std::make_shared<FlowEventQueue>();
  std::unique_ptr<ui::GdiplusSession> gdiplus_;
};
