// A registry key of the current user for one test, deleted with everything
// under it when the test ends. Values are set and read here with the wide
// registry functions, independently of the code under test.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class TestRegistry {
 public:
  TestRegistry() {
    static LONG counter = 0;
    path_ = "Software\\LumivaneTest\\system " + std::to_string(GetCurrentProcessId()) + "-" +
            std::to_string(InterlockedIncrement(&counter));
    RegDeleteTreeA(HKEY_CURRENT_USER, path_.c_str());
  }
  TestRegistry(const TestRegistry&) = delete;
  TestRegistry& operator=(const TestRegistry&) = delete;
  ~TestRegistry() { RegDeleteTreeA(HKEY_CURRENT_USER, path_.c_str()); }

  // Key path under HKEY_CURRENT_USER (ASCII).
  const std::string& path() const { return path_; }
  std::wstring widePath() const { return std::wstring(path_.begin(), path_.end()); }

  // Stores exactly `size` bytes of `data` as value `name` of type `type`.
  bool Set(const wchar_t* name, DWORD type, const void* data, DWORD size) const {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, widePath().c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
      return false;
    LONG r = RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
    return r == ERROR_SUCCESS;
  }

  // The raw bytes and type of value `name` of `keyPath` under
  // HKEY_CURRENT_USER, read with the wide functions.
  static bool Get(const std::wstring& keyPath, const wchar_t* name, std::vector<BYTE>& data, DWORD& type) {
    DWORD size = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, keyPath.c_str(), name, RRF_RT_ANY | RRF_NOEXPAND, &type, nullptr, &size) !=
        ERROR_SUCCESS)
      return false;
    data.assign(size, 0);
    if (RegGetValueW(HKEY_CURRENT_USER, keyPath.c_str(), name, RRF_RT_ANY | RRF_NOEXPAND, &type,
                     data.empty() ? nullptr : data.data(), &size) != ERROR_SUCCESS)
      return false;
    data.resize(size);
    return true;
  }

 private:
  std::string path_;
};
