// Helpers of the registration tests: the helper programs built beside the
// test program, and waiting for the records they leave.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "support/ScopedTempFolder.h"

namespace regtest {

// Bounds a wait for a started program's record; a passing run never waits
// this long, and nothing is judged by how long it took.
constexpr DWORD kStartLimitMs = 30000;

// Folder of the running test program, ending with a backslash.
inline std::wstring OwnFolder() {
  wchar_t self[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring path(self, n);
  return path.substr(0, path.rfind(L'\\') + 1);
}

// Copies the helper `helperName` built beside the test program to `path`.
inline bool CopyHelper(const wchar_t* helperName, const std::wstring& path) {
  return CopyFileW((OwnFolder() + helperName).c_str(), path.c_str(), FALSE) != FALSE;
}

// The UTF-16 text of `path`, or "" when it cannot be read.
inline std::wstring ReadWide(const std::wstring& path) {
  std::string bytes = ScopedTempFolder::Read(path);
  if (bytes == "<missing>") return std::wstring();
  return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
}

// Waits until `path` holds text and returns it; "" when the limit passes.
inline std::wstring WaitForText(const std::wstring& path) {
  for (DWORD waited = 0; waited < kStartLimitMs; waited += 50) {
    std::wstring text = ReadWide(path);
    if (!text.empty()) return text;
    Sleep(50);
  }
  return std::wstring();
}

// A run of lv_recorder.exe copied to some path: its start-up show state,
// current folder and command line.
struct StartRecord {
  std::wstring showState, currentFolder, commandLine;
};

inline StartRecord ParseRecord(const std::wstring& text) {
  StartRecord record;
  size_t first = text.find(L'\n'), second = text.find(L'\n', first + 1);
  if (first == std::wstring::npos || second == std::wstring::npos) return record;
  record.showState = text.substr(0, first);
  record.currentFolder = text.substr(first + 1, second - first - 1);
  record.commandLine = text.substr(second + 1);
  return record;
}

// Records left by recorder copies at `programPath` ("<path>.<pid>.txt").
inline std::vector<StartRecord> RecordsOf(const std::wstring& programPath) {
  std::wstring folder = programPath.substr(0, programPath.rfind(L'\\') + 1);
  std::wstring prefix = programPath.substr(folder.size()) + L".";
  std::vector<StartRecord> records;
  for (const std::wstring& name : ScopedTempFolder::List(folder)) {
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    if (name.size() < 4 || name.compare(name.size() - 4, 4, L".txt") != 0) continue;
    records.push_back(ParseRecord(ReadWide(folder + name)));
  }
  return records;
}

// Waits until `count` records of `programPath` exist; returns what is there
// when they do or when the limit passes.
inline std::vector<StartRecord> WaitForRecords(const std::wstring& programPath, size_t count) {
  std::vector<StartRecord> records;
  for (DWORD waited = 0; waited < kStartLimitMs; waited += 50) {
    records = RecordsOf(programPath);
    if (records.size() >= count) break;
    Sleep(50);
  }
  return records;
}

}  // namespace regtest
