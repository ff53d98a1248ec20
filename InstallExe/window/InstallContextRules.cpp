/*
 * Each rule works only on the text or number passed in, apart from the product key constant that
 * the install folder appends.
 */
#include "window/InstallContextRules.h"

#include <vector>

#include "product/ProductConstants.h"
#include "system/TextUtil.h"

std::wstring FileNameStem(const std::wstring& modulePath) {
  size_t slash = modulePath.find_last_of(L"\\/");
  std::wstring name = slash == std::wstring::npos ? modulePath : modulePath.substr(slash + 1);
  size_t dot = name.rfind(L'.');
  // The dot is searched in the bare name only, so a dot in a folder ("C:\\v1.2\\Setup") is not
  // taken for an extension, and "a.b.exe" gives "a.b".
  return dot == std::wstring::npos ? name : name.substr(0, dot);
}

ChannelNames SplitChannelStem(const std::wstring& stem) {
  ChannelNames names;
  names.setup = stem;
  std::wstring lower = stem;
  AsciiLower(lower);
  std::vector<std::wstring> parts = SplitText(lower, L"_");
  // parts[0] is the leading word and is skipped: "setup_web" gives pos "web" and bdvid "empty".
  names.pos = parts.size() >= 2 ? parts[1] : L"empty";
  names.bdvid = parts.size() >= 3 ? parts[2] : L"empty";
  return names;
}

std::wstring RoamingFromLocalAppData(const std::wstring& localAppData) {
  std::wstring folder = localAppData;
  size_t at = folder.rfind(L"Local");
  if (at != std::wstring::npos) folder.replace(at, 5, L"Roaming");
  return folder;
}

int BitnessFromArchitecture(uint16_t processorArchitecture) {
  return processorArchitecture == 9 || processorArchitecture == 6 ? 64 : 32;
}

std::string InstallIdSource(const std::string& guidText, const std::string& timestamp, uint32_t tickCount) {
  // The tick count wraps into negative numbers after 24.8 days of uptime, and
  // that is how it has always been printed into the identifier.
  return guidText + timestamp + std::to_string(static_cast<int32_t>(tickCount));
}

bool IsUsableInstallId(const std::string& text) {
  // The length is tested first, so the loop only ever scans 32 characters.
  if (text.size() != 32) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

std::wstring InstallFolderFor(const std::wstring& baseFolder) {
  // No separator is added before the key, so the base must already end in one.
  return baseFolder + kProductKey + L"\\";
}
