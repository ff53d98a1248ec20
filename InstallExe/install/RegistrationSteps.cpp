/*
 * Fills each step slot with a lambda calling the product's own function, so the job can replace
 * single steps; post-install actions run with the default configuration.
 */
#include "install/RegistrationSteps.h"

#include "install/InstallRecord.h"
#include "install/PostInstallActions.h"
#include "install/Shortcuts.h"
#include "install/UninstallEntry.h"

RegistrationSteps RegistrationSteps::ForProduct() {
  RegistrationSteps steps;
  steps.writeUninstallEntry = [](const InstallContext& context) { WriteUninstallEntry(context); };
  steps.writeInstallRecord = [](const InstallContext& context) { WriteInstallRecord(context); };
  steps.createShortcuts = [](const InstallContext& context) { CreateShortcuts(context); };
  steps.runPostInstallActions = [](const InstallContext& context) { RunPostInstallActions(context); };
  return steps;
}
