/*
 * Picks the product's main executable for the system's bitness and joins it to the install folder;
 * a 64-bit name whose first wide character is zero counts as absent.
 */
#include "install/InstallContext.h"

const DualText& MainExeName(const InstallContext& context, const DualText& mainExeName,
                            const DualText& mainExeName64) {
  if (context.bitness == 64 && mainExeName64.wide[0] != L'\0') return mainExeName64;
  return mainExeName;
}

std::wstring MainExePath(const InstallContext& context, const DualText& mainExeName,
                         const DualText& mainExeName64) {
  return context.installDir + MainExeName(context, mainExeName, mainExeName64).wide;
}
