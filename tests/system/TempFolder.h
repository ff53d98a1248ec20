// A fresh folder under the temporary folder for one test, deleted with
// everything in it when the test ends.
#pragma once

#include <windows.h>

#include <string>

class TempFolder {
 public:
  // `name` becomes part of the folder's name ("lvtest <name> <pid>-<n>").
  explicit TempFolder(const std::wstring& name = L"") {
    static LONG counter = 0;
    wchar_t temp[MAX_PATH + 1];
    DWORD n = GetTempPathW(MAX_PATH + 1, temp);
    path_ = std::wstring(temp, n) + L"lvtest " + name + L" " + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(InterlockedIncrement(&counter));
    CreateDirectoryW(path_.c_str(), nullptr);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder() { DeleteTree(path_); }

  // Full path, without a trailing backslash.
  const std::wstring& path() const { return path_; }

  // Creates the subfolder `relative` (one level) and returns its full path.
  std::wstring MakeFolder(const std::wstring& relative) const {
    std::wstring folder = path_ + L"\\" + relative;
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
  }

  bool WriteFile(const std::wstring& relative, const std::string& bytes) const {
    HANDLE file = CreateFileW((path_ + L"\\" + relative).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    BOOL ok = ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == bytes.size();
  }

  // Path of a helper program built beside the running test program.
  static std::wstring HelperPath(const std::wstring& fileName) {
    wchar_t self[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring folder(self, n);
    return folder.substr(0, folder.find_last_of(L'\\') + 1) + fileName;
  }

 private:
  static void DeleteTree(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
      do {
        std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        std::wstring child = folder + L"\\" + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) DeleteTree(child);
        else DeleteFileW(child.c_str());
      } while (FindNextFileW(find, &found));
      FindClose(find);
    }
    RemoveDirectoryW(folder.c_str());
  }

  std::wstring path_;
};
