#include "install/PackageFile.h"

#include "install/InstallFiles.h"

PackageFile::PackageFile(const std::wstring& tempFolder, const std::wstring& fileName) {
  folder_ = CreateFreshFolder(tempFolder, L"lvpackage.");
  if (folder_.empty()) return;
  // Held without delete sharing from now on: it cannot be renamed away and
  // replaced by a link.
  folderHandle_.reset(CreateFileW(folder_.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  BY_HANDLE_FILE_INFORMATION info;
  const bool realFolder = folderHandle_.valid() && GetFileInformationByHandle(folderHandle_.get(), &info) &&
                          (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                          !(info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
  const std::wstring path = folder_ + fileName;
  if (!realFolder) {
    folderHandle_.reset();
    folder_.clear();
    return;
  }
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
