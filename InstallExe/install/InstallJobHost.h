// What the installer window learns of a running install job. The job does
// all of its own work (download, extraction, registration, launch); the host
// only observes it and says whether the user wants it to stop.
#pragma once

#include <cstdint>

// Every operation is called on the job's thread.
class InstallJobHost {
 public:
  virtual ~InstallJobHost() = default;
  // The extraction's percentages, then 96 and 97 during registration.
  virtual void ReportInstallProgress(int percent) = 0;
  // The download's progress; false asks the transfer to stop.
  virtual bool OnDownloadProgress(int64_t total, int64_t received, double speed) = 0;
  // Sends a statistics event synchronously ("error"/"succeed" in "install").
  virtual void ReportFlowEvent(const char* node, const char* fathernode) = 0;
  // Every file is in place and registered (and the product started unless a
  // stop was requested). Called once, before the "succeed" event: from here
  // on a close must not ask whether to abandon the installation.
  virtual void OnInstallFinished() = 0;
  // True once the user has confirmed quitting: the job then stops at the next
  // safe point (between download attempts, before extracting, between
  // staged entries) instead of keeping the process alive for minutes; once
  // files are being put in place the job completes the swap and the
  // registration but does not start the product.
  virtual bool StopRequested() { return false; }
};
