// The installer window as the install job sees it.
#pragma once

#include <string>

#include "install/InstallOutcome.h"

// What the session asks of the installer window. Called on the UI thread
// only, and only while the window exists.
class InstallView {
 public:
  virtual ~InstallView() = default;
  // Sets the progress bar and the line below it.
  virtual void ShowProgress(double value, const std::wstring& text) = 0;
  // The installation has finished: the page that offers to open the product.
  virtual void ShowFinishedPage() = 0;
  // The job has ended without installing anything: the package could not
  // be downloaded (kDownloadFailed) or not be installed whole (kPackageBroken).
  virtual void ShowInstallFailed(InstallOutcome outcome) = 0;
};
