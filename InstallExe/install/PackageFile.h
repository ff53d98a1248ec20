// The downloaded package archive, from its download to the end of its
// extraction.
//
// The installer runs elevated but the temporary folder is the user's: any
// program of that user could swap an archive that is closed after the
// download and opened again by name for extraction, or plant a link where
// it is to be written. So the archive lives in a folder created fresh for
// this run (a new random name; an existing folder is never used), and one
// handle, opened when the file is created, serves the download, the check
// and the extraction. Its sharing lets others read but not write, delete or
// rename the file. The file is deleted when the handle closes, also when
// the process ends abruptly; the folder goes with the object, or, when files
// of a running program were moved aside into it, at the next reboot after
// them. The folder is held open too, so it cannot be swapped for a link.
#pragma once

#include <windows.h>

#include <string>

#include "base/ScopedHandle.h"

class PackageFile {
 public:
  // Creates the folder under `tempFolder` (ending with a backslash) and the
  // file `fileName` in it. IsOpen() tells whether both worked.
  PackageFile(const std::wstring& tempFolder, const std::wstring& fileName);
  PackageFile(const PackageFile&) = delete;
  PackageFile& operator=(const PackageFile&) = delete;
  // Closes the file (which deletes it) and removes the folder.
  ~PackageFile();

  bool IsOpen() const { return file_.valid(); }
  // Read and write access; for the download, the check and the extraction.
  HANDLE handle() const { return file_.get(); }
  // The folder (ending with a backslash) and the file's path, "" when not open.
  const std::wstring& folder() const { return folder_; }
  const std::wstring& path() const { return path_; }

 private:
  std::wstring folder_;
  std::wstring path_;
  nbase::ScopedHandle folderHandle_;
  nbase::ScopedHandle file_;
};
