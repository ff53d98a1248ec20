// What the installer window learns about this installation when it opens,
// and what the install job and the registration steps read afterwards.
//
// Filled once on the UI thread before the job is posted (only `installDir`
// changes later, when the user picks another folder); read-only while the job
// runs, so the job's thread reads it without a lock.
#pragma once

#include <string>

#include "product/ProductConstants.h"

struct InstallContext {
  // Per-user install identifier: 32 lower-case hexadecimal digits.
  std::string installId;
  // 64 on an AMD64 or IA64 system, else 32 (the native system, not the
  // installer's own bitness).
  int bitness = 32;
  // The install folder, always ending with a backslash; every path under it
  // is formed by plain concatenation.
  std::wstring installDir;
  // The installer's file name without folder and last extension.
  std::string setup;
  // The installer's own file version "a.b.c.d", or "" without a version
  // resource; `ver` holds the same text.
  std::string packdt;
  std::string ver;
  std::string appId;
  // Channel fields of the installer's file name, or the text "empty".
  std::string pos;
  std::string bdvid;
  // "winXP", "win7", "win10" or "win11".
  std::string os;
};

// The product's main executable name for this system: `mainExeName64` on a
// 64-bit system when it is not empty, otherwise `mainExeName`. The two
// halves of the chosen name are used together, so the wide path and the
// narrow registry text always name the same file.
const DualText& MainExeName(const InstallContext& context, const DualText& mainExeName = kMainExeName,
                            const DualText& mainExeName64 = kMainExeName64);

// `installDir` followed by MainExeName (no separator added: the folder ends
// with one).
std::wstring MainExePath(const InstallContext& context, const DualText& mainExeName = kMainExeName,
                         const DualText& mainExeName64 = kMainExeName64);
