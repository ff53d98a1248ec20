#include "install/StagingArea.h"

#include <windows.h>

#include <utility>

#include "install/EntryName.h"
#include "install/FileReplacement.h"
#include "install/FolderGuard.h"
#include "install/InstallFiles.h"
#include "system/FileUtil.h"

StagingArea::StagingArea(std::wstring installDir) : installDir_(std::move(installDir)) {}

StagingArea::~StagingArea() {
  if (!committed_) Rollback();
}

bool StagingArea::Create() {
  // Always a folder this area made: nothing of someone else's gets staged over.
  folder_ = CreateFreshFolder(installDir_, L"~lvstage.");
  if (folder_.empty()) return false;
  SetFileAttributesW(StripTrailingSeparators(folder_).c_str(), FILE_ATTRIBUTE_HIDDEN);
  return true;
}

std::wstring StagingArea::StagedPath(uint64_t index) const { return folder_ + std::to_wstring(index); }

void StagingArea::AddFile(uint64_t index, std::wstring target, bool replaces) {
  File file;
  file.index = index;
  file.target = std::move(target);
  file.replaces = replaces;
  files_.push_back(std::move(file));
}

void StagingArea::AddNewFile(std::wstring target) { newFiles_.push_back(std::move(target)); }

void StagingArea::AddCreatedFolders(const std::vector<std::wstring>& folders) {
  createdFolders_.insert(createdFolders_.end(), folders.begin(), folders.end());
}

bool StagingArea::Place(File& file) {
  const std::wstring staged = StagedPath(file.index);
  // A target that was free while staging: one rename, no look first.
  if (!file.replaces && MoveFileExW(staged.c_str(), file.target.c_str(), 0)) {
    file.placed = true;
    return true;
  }
  if (guard_) {
    // Also refuses a link in the earlier file's place: the package is not
    // installed over it.
    if (!guard_->FileStaysInside(file.target)) return false;
  } else {
    const DWORD attributes = GetFileAttributesW(file.target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
  }
  // A rename, not a delete: it works for a running program's image and for
  // a read-only file, and it can be undone.
  std::wstring backup = folder_ + std::to_wstring(file.index) + L".old";
  if (!MoveFileExW(file.target.c_str(), backup.c_str(), 0)) return false;
  file.backup = std::move(backup);
  if (!MoveFileExW(staged.c_str(), file.target.c_str(), 0)) {
    Unplace(file);
    return false;
  }
  file.placed = true;
  return true;
}

void StagingArea::Unplace(File& file) {
  if (file.placed) MoveFileExW(file.target.c_str(), StagedPath(file.index).c_str(), 0);
  file.placed = false;
  if (!file.backup.empty() && MoveFileExW(file.backup.c_str(), file.target.c_str(), 0)) file.backup.clear();
}

bool StagingArea::Commit(const std::wstring& tempFolder, std::vector<std::wstring>* movedAside) {
  for (size_t i = 0; i < files_.size(); ++i) {
    if (!Place(files_[i])) {
      // In reverse, so a target written twice gets its first file back
      // before its earlier installation's.
      for (size_t j = i; j-- > 0;) Unplace(files_[j]);
      return false;
    }
  }
  committed_ = true;

  // Everything is in place; the earlier files can go. One that cannot be
  // deleted belongs to a running program: it leaves the install folder for
  // the temporary folder and is deleted at the next reboot.
  for (File& file : files_) {
    if (file.backup.empty()) continue;
    if (DeleteFileW(file.backup.c_str()) || DeleteTargetFile(file.backup)) continue;
    std::wstring aside = MoveFileAside(file.backup, installDir_, tempFolder, file.index);
    if (!aside.empty() && movedAside) movedAside->push_back(aside);
  }
  if (guard_) guard_->Release();
  RemoveDirectoryW(StripTrailingSeparators(folder_).c_str());
  return true;
}

void StagingArea::Rollback() {
  for (size_t j = files_.size(); j-- > 0;) Unplace(files_[j]);
  for (const File& file : files_) DeleteTargetFile(StagedPath(file.index));
  for (const std::wstring& target : newFiles_) DeleteTargetFile(target);
  if (guard_) guard_->Release();
  if (!folder_.empty()) RemoveDirectoryW(StripTrailingSeparators(folder_).c_str());
  // Innermost first: a folder is only removed once it is empty again.
  for (size_t j = createdFolders_.size(); j-- > 0;) RemoveDirectoryW(createdFolders_[j].c_str());
  files_.clear();
  newFiles_.clear();
  createdFolders_.clear();
}
