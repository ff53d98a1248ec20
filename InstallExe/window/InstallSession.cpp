/*
 * Runs the install job on the misc thread and turns each of its host callbacks into a task on the
 * UI thread. Progress reports pass through the shared ProgressRelay, which decides whether a new
 * task is needed. stop_ and finished_ are atomics because the job writes or reads them on the misc
 * thread while other threads may read or set them.
 */
#include "window/InstallSession.h"

#include "install/InstallJob.h"

#include <utility>

#include "base/ThreadManager.h"
#include "product/ProductConstants.h"
#include "window/FlowReport.h"
#include "window/ProgressText.h"

InstallSession::InstallSession(const InstallContext& context, nbase::WeakPtr<InstallView> view,
                               std::shared_ptr<FlowEventQueue> flowEvents)
    : context_(context),
      view_(std::move(view)),
      progress_(std::make_shared<ProgressRelay>()),
      flowEvents_(std::move(flowEvents)),
      packageUrl_(kPackageUrl) {}

InstallOutcome InstallSession::RunInstallJob() {
  // The job uses this session as its host for the whole of Run.
  InstallJob job(*this, context_);
  job.SetPackageUrl(packageUrl_);
  const InstallOutcome outcome = job.Run();
  // Only these two outcomes post a notice, and only when no stop was requested, because the user
  // has then already chosen to leave.
  if ((outcome == InstallOutcome::kDownloadFailed || outcome == InstallOutcome::kPackageBroken) && !stop_) {
    PostToView([outcome](InstallView& view) { view.ShowInstallFailed(outcome); });
  }
  return outcome;
}

void InstallSession::PostToView(std::function<void(InstallView&)> update) {
  nbase::PostTask(nbase::kThreadUi, [view = view_, update = std::move(update)] {
    // The weak pointer is tested on the UI thread, where the window is deleted, so it cannot
    // become null between this test and the call.
    if (!view) return;
    update(*view);
  });
}

void InstallSession::ReportInstallProgress(int percent) { RelayProgress(percent, InstallProgressText(percent)); }

bool InstallSession::OnDownloadProgress(int64_t total, int64_t received, double) {
  // A confirmed quit aborts the transfer instead of keeping the process
  // alive until a large download ends.
  if (stop_) return false;
  const std::optional<double> value = DownloadProgressValue(total, received);
  // When DownloadProgressValue gives no value, nothing is shown, but the transfer goes on.
  if (value) RelayProgress(*value, DownloadProgressText(*value));
  return true;
}

void InstallSession::RelayProgress(double value, std::wstring text) {
  // A false Offer means an earlier task has not run yet; that task takes this newer value, so one
  // task serves a burst of reports.
  if (!progress_->Offer(value, std::move(text))) return;
  PostToView([relay = progress_](InstallView& view) {
    const ProgressRelay::State state = relay->Take();
    view.ShowProgress(state.value, state.text);
  });
}

void InstallSession::ReportFlowEvent(const char* node, const char* fathernode) {
  // The job's events are its last word: it ends only when the request has,
  // as the process ends only after the job.
  flowEvents_->WaitUntilSent(PostFlowEvent(*flowEvents_, context_, node, fathernode), FlowEventQueue::kNoLimit);
}

void InstallSession::OnInstallFinished() {
  finished_ = true;
  PostToView([](InstallView& view) { view.ShowFinishedPage(); });
}
