// The steps that register an installed product with the system, as the
// install job runs them once every file is in place: the Uninstall entry, the
// install record (main.ini), the shortcuts and the post-install actions.
//
// Each step reads only the install context and reports nothing back: a step
// that fails leaves the others to run, as the installed files are usable
// without it.
#pragma once

#include <functional>

#include "install/InstallContext.h"

struct RegistrationSteps {
  using Step = std::function<void(const InstallContext&)>;

  // The product's own steps (UninstallEntry.h, InstallRecord.h, Shortcuts.h,
  // PostInstallActions.h).
  static RegistrationSteps ForProduct();

  Step writeUninstallEntry;
  Step writeInstallRecord;
  Step createShortcuts;
  Step runPostInstallActions;
};
