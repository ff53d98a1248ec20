/*
 * Small file helpers used while extracting: a size taken from the directory listing, a held handle
 * on a folder proved real, a new folder under an unused random name, and a deletion confirmed by
 * looking the name up again.
 */
#include "install/InstallFiles.h"

#include <windows.h>

#include <cwchar>
#include <random>
#include <vector>

#include "base/ScopedHandle.h"
#include "install/EntryName.h"
#include "system/FileUtil.h"

int64_t QueryFileSize(const std::wstring& path) {
  // FindFirstFileW takes the last component as a pattern: a path ending with
  // a separator has none and names nothing, and wildcards must not match
  // some other file.
  if (path.empty() || EndsWithSeparator(path) || path.find_first_of(L"*?") != std::wstring::npos) return -1;
  WIN32_FIND_DATAW found;
  nbase::ScopedFindHandle find(FindFirstFileW(path.c_str(), &found));
  if (!find.valid()) return -1;
  // The two 32-bit halves form the size: high 1 and low 16 give 4294967312 bytes.
  return static_cast<int64_t>((static_cast<uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow);
}

nbase::ScopedHandle HoldRealFolder(const std::wstring& path) {
  nbase::ScopedHandle handle(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                         nullptr, OPEN_EXISTING,
                                         FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  BY_HANDLE_FILE_INFORMATION info;
  if (!handle || !GetFileInformationByHandle(handle.get(), &info)) return nbase::ScopedHandle();
  const DWORD byName = GetFileAttributesW(path.c_str());
  // A bit set in either view counts; when the lookup by name fails, only the handle's attributes
  // are used.
  const DWORD attributes = info.dwFileAttributes | (byName == INVALID_FILE_ATTRIBUTES ? 0 : byName);
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY) || (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
    return nbase::ScopedHandle();
  return handle;
}

std::wstring CreateFreshFolder(const std::wstring& parent, const std::wstring& prefix) {
  if (parent.empty()) return std::wstring();
  std::random_device device;
  for (int attempt = 0; attempt < 16; ++attempt) {
    wchar_t suffix[16];
    std::swprintf(suffix, 16, L"%08x", static_cast<unsigned>(device()));
    const std::wstring folder = parent + prefix + suffix;
    // CreateDirectoryW fails for any existing name, link or not.
    if (CreateDirectoryW(folder.c_str(), nullptr)) return folder + L"\\";
    // Only a name clash is worth another draw; any other error ends the attempts, as do 16 clashes
    // in a row.
    if (GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  return std::wstring();
}

bool DeleteTargetFile(const std::wstring& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return true;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return false;
  if (attributes & FILE_ATTRIBUTE_READONLY) SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  DeleteFileW(path.c_str());
  // Success is judged by the name no longer resolving, not by DeleteFileW's result, so a failed
  // attribute change also shows up here.
  return GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES;
}
