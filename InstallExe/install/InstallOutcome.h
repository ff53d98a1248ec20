// How an install job ended. The window and the tests read it; only
// kInstalled means the product is in place and registered.
#pragma once

enum class InstallOutcome {
  kInstalled,       // every file in place, registered, "succeed" sent
  kDownloadFailed,  // no attempt delivered a usable package; "error" sent
  kPackageBroken,   // the package could not be installed whole; nothing changed, "error" sent
  kStopped,         // the user's quit ended the job before the swap; nothing changed
};

// "installed", "download failed", "package broken" or "stopped".
inline const char* InstallOutcomeName(InstallOutcome outcome) {
  switch (outcome) {
    case InstallOutcome::kInstalled: return "installed";
    case InstallOutcome::kDownloadFailed: return "download failed";
    case InstallOutcome::kPackageBroken: return "package broken";
    case InstallOutcome::kStopped: return "stopped";
  }
  return "unknown";
}
