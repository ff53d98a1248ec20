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
}  // namespace

std::string GenerateInstallId() {
  Md5 md5;
  md5.Update(InstallIdSource(NewGuidText(), TimestampText(), GetTickCount()));
  return md5.HexDigest();
}

std::string ReadOrCreateInstallId() {
  std::string id = ReadRegistryText(HKEY_CURRENT_USER, kIdentityKey, kIdentityValue);
  if (id.empty()) {
    id = GenerateInstallId();
    RegistryKey(HKEY_CURRENT_USER).WriteText(kIdentityKey, kIdentityValue, id);
  }
  return id;
}
