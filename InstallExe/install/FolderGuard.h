// Keeps the elevated extraction inside the install folder.
//
// The install folder lies in the user's profile, where any program of that
// user can plant a junction or symbolic link before the installer runs: at
// the install folder itself, at a folder the package uses, or at a file it
// replaces. Written through, such a link would let the administrator's
// process create, replace or delete files wherever it points. The guard
// checks each folder before anything is written into it: a real folder (no
// reparse point) whose final path lies inside the install folder's final
// path. Every folder it has checked stays open, without delete sharing,
// until the guard goes, so none can be renamed away and replaced by a link
// afterwards. Links above the install folder (a profile moved to another
// drive) are the user's own arrangement and stay allowed.
//
// Not thread-safe; used by the install job's thread only.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "base/ScopedHandle.h"

class FolderGuard {
 public:
  FolderGuard() = default;
  FolderGuard(const FolderGuard&) = delete;
  FolderGuard& operator=(const FolderGuard&) = delete;

  // Checks and holds the install folder `installDir` (ending with a
  // backslash). False when it is a link, not a folder, or cannot be opened.
  bool Open(const std::wstring& installDir);

  // Checks and holds every folder from the install folder down to `folder`,
  // which must be the install folder followed by a relative path, creating
  // the missing ones one level at a time (each checked before anything is
  // made inside it); those it made are appended to `created`, outermost
  // first. False when one of them is a link, not a folder, or leads outside
  // the install folder, or cannot be created.
  bool Enter(const std::wstring& folder, std::vector<std::wstring>* created = nullptr);

  // Lets go of every held folder, so they can be removed. Files are never
  // written, deleted or renamed through the guard's folders after this.
  void Release() { held_.clear(); }

  // True when the existing file at `path` (below a held folder) is what it
  // seems: a file (not a folder) whose final path, opened through any link,
  // lies inside the install folder. False when there is nothing there.
  bool FileStaysInside(const std::wstring& path) const;

 private:
  // Opens `path` itself (not what a link points at) and checks it: a folder,
  // no reparse point, and its final path `parentFinal` + its name.
  bool HoldOne(const std::wstring& path, const std::wstring& parentFinal);
  bool InsideInstallFolder(HANDLE handle) const;

  std::wstring installDir_;
  // The install folder's final path, without a trailing separator.
  std::wstring installFinal_;
  struct HeldFolder {
    nbase::ScopedHandle handle;
    std::wstring final;  // lower-cased final path ("" where unknown)
  };
  // Held folders by lower-cased path, without a trailing separator.
  std::map<std::wstring, HeldFolder> held_;
};
