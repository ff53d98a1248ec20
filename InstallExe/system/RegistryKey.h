// Text values of the registry, through the ANSI registry functions: key
// paths, value names and data are narrow text in the system's ANSI code page
// (SystemCodePage: 936 on a Chinese system, 1252 on a Western one).
//
// A RegistryKey only names a root key; each operation opens the key it needs
// and closes it before returning, on every path. No registry-view flag is
// passed, so the calling process's default view applies.
#pragma once

#include <windows.h>

#include <string>

class RegistryKey {
 public:
  // `root` is a predefined key such as HKEY_CURRENT_USER; it is not owned.
  explicit RegistryKey(HKEY root) : root_(root) {}

  // Reads `valueName` of `subKey` (opened for KEY_READ). True when the key
  // opened and the value was read; `type` then holds the value's type and
  // `text` its data: REG_SZ up to its first zero byte (all of it when it has
  // none), REG_EXPAND_SZ and REG_MULTI_SZ every byte, zeros included and
  // nothing expanded; for other types `text` stays as it was. On false both
  // outputs are left as they were.
  bool ReadText(const std::string& subKey, const std::string& valueName, std::string& text, DWORD& type) const;

  // Reads `valueName` of `subKey` as stored, through the wide functions:
  // for REG_SZ, REG_EXPAND_SZ and REG_MULTI_SZ `text` holds every stored
  // UTF-16 unit, zeros included (the ANSI functions may add a terminating
  // zero the value does not have, so they cannot tell whether it was
  // stored); for other types `text` stays as it was. True when the value
  // was read; `type` then holds its type.
  bool ReadStoredText(const std::wstring& subKey, const std::wstring& valueName, std::wstring& text,
                      DWORD& type) const;

  // Stores `data` plus a terminating zero as a REG_SZ value, creating
  // `subKey` and any missing parents. True when the value was written.
  bool WriteText(const std::string& subKey, const std::string& valueName, const std::string& data) const;

 private:
  HKEY root_;
};

// The text RegistryKey(root).ReadText gives, or "" on any failure.
std::string ReadRegistryText(HKEY root, const std::string& subKey, const std::string& valueName);
