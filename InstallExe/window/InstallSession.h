// One installation started from the installer window: the job's own copy of
// the install context, the flags the window and the job share, and the job's
// way back to the window. The session observes the job (InstallJobHost); the
// job does its steps itself.
//
// Lifetime: the window and the job task share the session. The job keeps it
// for as long as it runs, so a window that is closed (and deleted) while the
// job runs leaves the job with everything it reads. The job reaches the
// window only through tasks posted to the UI thread, which test the view's
// weak pointer there (where windows are destroyed) before touching it.
//
// Threading: RunInstallJob and the InstallJobHost operations run on the misc
// thread; RequestStop and installFinished may be called from any thread.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "base/WeakPtr.h"
#include "install/InstallContext.h"
#include "install/InstallJobHost.h"
#include "net/FlowEventQueue.h"
#include "window/InstallView.h"
#include "window/ProgressRelay.h"

class InstallSession : public InstallJobHost {
 public:
  // `view` becomes null when the window object is deleted. The job's
  // statistics events go through `flowEvents`, behind the window's own.
  InstallSession(const InstallContext& context, nbase::WeakPtr<InstallView> view,
                 std::shared_ptr<FlowEventQueue> flowEvents);

  // The whole job: download, extraction, registration, launch, finished
  // page. A job that failed (not one the user stopped) shows the failure
  // notice.
  InstallOutcome RunInstallJob();

  // Asks a running job to stop at its next safe point. Used when the user
  // confirms quitting: the process waits for the job, so the job should end
  // soon and leave nothing half-registered.
  void RequestStop() { stop_ = true; }
  // True once every file is in place and registered; set before the
  // finished page is posted.
  bool installFinished() const { return finished_; }

  const InstallContext& context() const { return context_; }

  // InstallJobHost: what the window shows of the job, and its events.
  void ReportInstallProgress(int percent) override;
  bool OnDownloadProgress(int64_t total, int64_t received, double speed) override;
  void ReportFlowEvent(const char* node, const char* fathernode) override;
  // Sets installFinished, then posts the finished page: a close on that page
  // never asks whether to abandon an installation that is complete.
  void OnInstallFinished() override;
  bool StopRequested() override { return stop_; }

  // For tests: the package's address instead of the product's.
  void SetPackageUrl(std::string url) { packageUrl_ = std::move(url); }

 private:
  // Runs `update` on the UI thread if the window still exists by then.
  void PostToView(std::function<void(InstallView&)> update);
  // Shows `value` and `text` on the progress page, coalesced with the
  // reports that follow it before the UI thread gets to it.
  void RelayProgress(double value, std::wstring text);

  const InstallContext context_;
  // Copied into each posted task and used only on the UI thread.
  const nbase::WeakPtr<InstallView> view_;
  // Shared with the posted task, which may run after the session is gone.
  const std::shared_ptr<ProgressRelay> progress_;
  const std::shared_ptr<FlowEventQueue> flowEvents_;
  std::string packageUrl_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> finished_{false};
};
