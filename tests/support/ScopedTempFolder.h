// A fresh folder under the temporary folder for one test, deleted with all it
// holds (read-only files and subfolders included) when the test ends.
//
// Its name is "lvtest[ <name>] <process id>-<count>": unique within the run
// and across the processes of a run, and with a space in it, so every path a
// test builds there has one too, as the users' paths often do.
#pragma once

// The tests that use it work with the Win32 file calls throughout.
#include <windows.h>

#include <string>
#include <vector>

class ScopedTempFolder {
 public:
  // Creates the folder; `name` becomes part of its name.
  explicit ScopedTempFolder(const std::wstring& name = L"");
  ~ScopedTempFolder();
  ScopedTempFolder(const ScopedTempFolder&) = delete;
  ScopedTempFolder& operator=(const ScopedTempFolder&) = delete;

  // Full path, ending with a backslash.
  const std::wstring& path() const { return path_; }
  // Full path without the closing backslash.
  std::wstring pathWithoutSlash() const { return path_.substr(0, path_.size() - 1); }

  // Creates the folder `relative` (its parent must exist) and returns its
  // full path with a trailing backslash.
  std::wstring Folder(const std::wstring& relative) const;

  // Writes `bytes` as the whole file at `path`; false when it cannot.
  static bool Write(const std::wstring& path, const std::string& bytes);
  // The whole file at `path`, or "<missing>" when it cannot be read.
  static std::string Read(const std::wstring& path);
  // Names in `folder` (ending with a backslash), without "." and "..", in
  // the order the listing gives them.
  static std::vector<std::wstring> List(const std::wstring& folder);

 private:
  static void DeleteTree(const std::wstring& folder);

  std::wstring path_;
};
