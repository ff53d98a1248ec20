// The install job's view of the installer window: progress, the registration
// steps that read the install context, statistics and the finished page.
#pragma once

#include <cstdint>

// What the job needs from the installer window. Every operation is called on
// the job's thread.
class InstallJobHost {
 public:
  virtual ~InstallJobHost() = default;
  virtual void ReportInstallProgress(int percent) = 0;
  // The download's progress; false asks the transfer to stop.
  virtual bool OnDownloadProgress(int64_t total, int64_t received, double speed) = 0;
  virtual void WriteUninstallEntry() = 0;
  virtual void WriteInstallRecord() = 0;
  virtual void CreateShortcuts() = 0;
  virtual void RunPostInstallActions() = 0;
  // Sends a statistics event synchronously ("error"/"succeed" in "install").
  virtual void ReportFlowEvent(const char* node, const char* fathernode) = 0;
  // Posts the finished page to the UI thread.
  virtual void ShowFinishedPage() = 0;
  virtual void SetInstallFinished() = 0;
  // True once the user has confirmed quitting: the job then stops at the next
  // safe point (between download attempts, before extracting, between
  // staged entries) instead of keeping the process alive for minutes; once
  // files are being put in place the job completes the swap and the
  // registration but does not start the product.
  virtual bool StopRequested() { return false; }
};
