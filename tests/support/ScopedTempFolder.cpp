/*
 * Creates a uniquely named folder under the system temporary folder and removes it, with
 * everything in it, on destruction. Static helpers write, read and list files with Win32 calls.
 * The name joins the process id and a per-process counter, so objects in concurrent threads or
 * processes get different folders. The destructor's recursive delete uses List to walk each level
 * and clears file attributes before deleting.
 */
#include "support/ScopedTempFolder.h"

#include <windows.h>

#include "base/ScopedHandle.h"

ScopedTempFolder::ScopedTempFolder(const std::wstring& name) {
  // The counter is shared by every instance in the process, and InterlockedIncrement keeps
  // concurrent constructions from drawing the same number; the first folder gets 1.
  static LONG counter = 0;
  wchar_t temp[MAX_PATH + 1];
  const DWORD n = GetTempPathW(MAX_PATH + 1, temp);
  // The result of GetTempPathW already ends with a backslash, giving for example "C:\Temp\lvtest
  // isfolder 1234-1\".
  path_ = std::wstring(temp, n) + L"lvtest " + (name.empty() ? L"" : name + L" ") +
          std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(InterlockedIncrement(&counter)) + L"\\";
  CreateDirectoryW(path_.c_str(), nullptr);
}

ScopedTempFolder::~ScopedTempFolder() { DeleteTree(pathWithoutSlash()); }

std::wstring ScopedTempFolder::Folder(const std::wstring& relative) const {
  const std::wstring folder = path_ + relative;
  // A failed creation, an existing folder included, is ignored; the path is returned either way.
  CreateDirectoryW(folder.c_str(), nullptr);
  return folder + L"\\";
}

bool ScopedTempFolder::Write(const std::wstring& path, const std::string& bytes) {
  nbase::ScopedHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  if (!file) return false;
  DWORD written = 0;
  const BOOL ok = WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  // A short write counts as a failure too.
  return ok && written == bytes.size();
}

std::string ScopedTempFolder::Read(const std::wstring& path) {
  nbase::ScopedHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!file) return "<missing>";
  std::string bytes;
  char chunk[4096];
  DWORD got = 0;
  while (ReadFile(file.get(), chunk, sizeof chunk, &got, nullptr) && got > 0) bytes.append(chunk, got);
  return bytes;
}

std::vector<std::wstring> ScopedTempFolder::List(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  // The folder must end with a backslash so that "*" matches its contents; a missing folder gives
  // an empty list.
  nbase::ScopedFindHandle find(FindFirstFileW((folder + L"*").c_str(), &found));
  if (!find) return names;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (FindNextFileW(find.get(), &found));
  return names;
}

void ScopedTempFolder::DeleteTree(const std::wstring& folder) {
  for (const std::wstring& name : List(folder + L"\\")) {
    const std::wstring child = folder + L"\\" + name;
    const DWORD attributes = GetFileAttributesW(child.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      DeleteTree(child);
    } else {
      // A read-only file cannot be deleted as it is.
      SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileW(child.c_str());
    }
  }
  // This runs last because RemoveDirectoryW removes only an empty folder.
  RemoveDirectoryW(folder.c_str());
}
