#include "window/InstallIdentity.h"

#include <windows.h>

#include "system/GuidText.h"
#include "system/Md5.h"
#include "system/RegistryKey.h"
#include "system/TimeText.h"
#include "window/InstallContextRules.h"

namespace {
constexpr char kIdentityKey[] = "Software\\TOVRIX";
constexpr char kIdentityValue[] = "mn";

// The stored identifier as text: a REG_SZ up to its first zero, a
// REG_EXPAND_SZ whole (one stored with its terminating zero keeps it and is
// then not usable); "" for any other type or a missing value. Read through
// the wide functions, which report exactly what is stored.
std::string StoredIdentityText() {
  std::wstring stored;
  DWORD type = REG_NONE;
  if (!RegistryKey(HKEY_CURRENT_USER).ReadStoredText(L"Software\\TOVRIX", L"mn", stored, type)) return std::string();
  if (type == REG_SZ) stored = stored.substr(0, stored.find(L'\0'));
  else if (type != REG_EXPAND_SZ) return std::string();
  std::string text;
  for (wchar_t c : stored) text += static_cast<char>(c < 0x80 ? c : 0x7F);  // anything else fails the check
  return text;
}
}  // namespace

std::string GenerateInstallId() {
  Md5 md5;
  md5.Update(InstallIdSource(NewGuidText(), TimestampText(), GetTickCount()));
  return md5.HexDigest();
}

std::string ReadOrCreateInstallId() {
  std::string id = StoredIdentityText();
  if (!IsUsableInstallId(id)) {
    id = GenerateInstallId();
    RegistryKey(HKEY_CURRENT_USER).WriteText(kIdentityKey, kIdentityValue, id);
  }
  return id;
}
