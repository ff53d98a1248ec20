/*
 * Reads and writes registry text values, opening the needed key per call and closing it on every
 * return through ScopedRegistryKey. Reads query twice, first for the size and then into a buffer
 * of that size. Writes create the key path before setting a REG_SZ value.
 */
#include "system/RegistryKey.h"

#include <cstring>
#include <vector>

#include "base/ScopedHandle.h"

bool RegistryKey::ReadText(const std::string& subKey, const std::string& valueName, std::string& text,
                           DWORD& type) const {
  HKEY opened = nullptr;
  if (RegOpenKeyExA(root_, subKey.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
  const nbase::ScopedRegistryKey key(opened);

  DWORD valueType = 0;
  DWORD size = 0;
  LONG status = RegQueryValueExA(key.get(), valueName.c_str(), nullptr, &valueType, nullptr, &size);
  // Either status means the size is known; anything else, such as a missing value, fails with both
  // outputs untouched.
  if (status != ERROR_SUCCESS && status != ERROR_MORE_DATA) return false;

  // The size asked without a buffer may exceed the ANSI data (it can be the
  // stored UTF-16 size); the second query reports the true count, and only
  // that many bytes are taken. A value that grew in between fails with
  // ERROR_MORE_DATA rather than being cut.
  std::vector<BYTE> buffer(size);
  // A zero-size value is queried with a null buffer and size 0, which still reports its type.
  status = RegQueryValueExA(key.get(), valueName.c_str(), nullptr, &valueType, buffer.empty() ? nullptr : buffer.data(),
                            &size);
  if (status != ERROR_SUCCESS || size > buffer.size()) return false;

  const char* data = reinterpret_cast<const char*>(buffer.data());
  switch (valueType) {
    case REG_SZ: {
      // REG_SZ ends at its first zero byte: stored "ab\0" with size 3 gives "ab", and data without
      // a zero is taken whole. Size 0 skips memchr because data may then be null.
      const void* zero = size ? std::memchr(data, '\0', size) : nullptr;
      text.assign(data, zero ? static_cast<const char*>(zero) - data : size);
      break;
    }
    case REG_EXPAND_SZ:
    case REG_MULTI_SZ:
      text.assign(data, size);
      break;
    default:
      break;
  }
  // The type is set even when text stays unchanged, so a caller can tell a non-text value.
  type = valueType;
  return true;
}

bool RegistryKey::ReadStoredText(const std::wstring& subKey, const std::wstring& valueName, std::wstring& text,
                                 DWORD& type) const {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(root_, subKey.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
  const nbase::ScopedRegistryKey key(opened);
  DWORD valueType = 0;
  DWORD size = 0;
  LONG status = RegQueryValueExW(key.get(), valueName.c_str(), nullptr, &valueType, nullptr, &size);
  if (status != ERROR_SUCCESS && status != ERROR_MORE_DATA) return false;
  std::vector<BYTE> buffer(size);
  status = RegQueryValueExW(key.get(), valueName.c_str(), nullptr, &valueType, buffer.empty() ? nullptr : buffer.data(),
                            &size);
  if (status != ERROR_SUCCESS || size > buffer.size()) return false;
  // size counts bytes, and halving gives UTF-16 units: "ab" stored with its zero (6 bytes) gives
  // three units.
  if (valueType == REG_SZ || valueType == REG_EXPAND_SZ || valueType == REG_MULTI_SZ)
    text.assign(reinterpret_cast<const wchar_t*>(buffer.data()), size / sizeof(wchar_t));
  type = valueType;
  return true;
}

bool RegistryKey::WriteText(const std::string& subKey, const std::string& valueName, const std::string& data) const {
  // The stored size counts the terminating zero and must fit a DWORD.
  if (data.size() >= MAXDWORD) return false;
  HKEY created = nullptr;
  if (RegCreateKeyExA(root_, subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_SET_VALUE, nullptr,
                      &created, nullptr) != ERROR_SUCCESS)
    return false;
  const nbase::ScopedRegistryKey key(created);
  // data.size() + 1 counts the zero that c_str supplies: "abc" is stored as 4 bytes.
  return RegSetValueExA(key.get(), valueName.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                        static_cast<DWORD>(data.size() + 1)) == ERROR_SUCCESS;
}

std::string ReadRegistryText(HKEY root, const std::string& subKey, const std::string& valueName) {
  std::string text;
  DWORD type = 0;
  // Only the text is kept: a non-text value leaves text empty, so it reads as "" too.
  return RegistryKey(root).ReadText(subKey, valueName, text, type) ? text : std::string();
}
