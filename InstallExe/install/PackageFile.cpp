#include "install/PackageFile.h"

#include "install/InstallFiles.h"

PackageFile::PackageFile(const std::wstring& tempFolder, const std::wstring& fileName) {
  folder_ = CreateFreshFolder(tempFolder, L"lvpackage.");
  if (folder_.empty()) return;
  // Held from now on: it cannot be renamed away and replaced by a link.
  folderHandle_ = HoldRealFolder(folder_.substr(0, folder_.size() - 1));
  if (!folderHandle_) {
    folder_.clear();
    return;
  }
  const std::wstring path = folder_ + fileName;
  file_.reset(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  if (file_.valid()) {
    path_ = path;
  } else {
    folderHandle_.reset();
    RemoveDirectoryW(folder_.substr(0, folder_.size() - 1).c_str());
    folder_.clear();
  }
}

PackageFile::~PackageFile() {
  if (!file_.valid()) return;
  file_.reset();
  DeleteFileW(path_.c_str());
  folderHandle_.reset();
  const std::wstring folder = folder_.substr(0, folder_.size() - 1);
  // Still holding files moved aside: they go at the next reboot, and the
  // folder right after them.
  if (!RemoveDirectoryW(folder.c_str())) MoveFileExW(folder.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
}
