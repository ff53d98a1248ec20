// A program for launch tests to start. It records how it was started in
// "launched.txt" beside itself (UTF-16: the current folder, a line feed, the
// command line) and exits. The file appears whole or not at all.
#include <windows.h>

#include <string>

namespace {

std::wstring OwnFolder() {
  wchar_t path[32768];
  DWORD n = GetModuleFileNameW(nullptr, path, 32768);
  if (n == 0 || n >= 32768) return std::wstring();
  std::wstring folder(path, n);
  return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

}  // namespace

int wmain() {
  std::wstring folder = OwnFolder();
  if (folder.empty()) return 1;
  wchar_t current[32768];
  DWORD n = GetCurrentDirectoryW(32768, current);
  if (n == 0 || n >= 32768) return 1;
  std::wstring record = std::wstring(current, n) + L"\n" + GetCommandLineW();

  std::wstring partial = folder + L"launched.tmp";
  HANDLE file = CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  DWORD size = static_cast<DWORD>(record.size() * sizeof(wchar_t));
  BOOL ok = WriteFile(file, record.data(), size, &written, nullptr) && written == size;
  CloseHandle(file);
  if (!ok) return 1;
  return MoveFileExW(partial.c_str(), (folder + L"launched.txt").c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
