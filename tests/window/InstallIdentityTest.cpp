// The context rules that need the system: code page conversion, the
// drive's free space and the stored install identifier.
#include <gtest/gtest.h>

#include <string>

#include <windows.h>

#include "system/RegistryKey.h"
#include "window/ChannelFields.h"
#include "window/FreeSpace.h"
#include "window/InstallIdentity.h"

namespace {

TEST(ChannelFieldsTest, ChineseStemIsConvertedToCodePage936) {
  ChannelFields f = ChannelFieldsFromStem(L"安装_渠道");
  EXPECT_EQ(f.setup, "\xB0\xB2\xD7\xB0_\xC7\xFE\xB5\xC0");
  EXPECT_EQ(f.pos, "\xC7\xFE\xB5\xC0");
}

TEST(ChannelFieldsTest, AsciiFieldsAreTheStemsOwn) {
  ChannelFields f = ChannelFieldsFromStem(L"Setup_Web_Ch01");
  EXPECT_EQ(f.setup, "Setup_Web_Ch01");
  EXPECT_EQ(f.pos, "web");
  EXPECT_EQ(f.bdvid, "ch01");
  EXPECT_EQ(ChannelFieldsFromStem(L"Setup").bdvid, "empty");
}

TEST(FreeSpaceTest, FreeSpaceOfADrive) {
  std::wstring c = FormatFreeSpace(L"C:");
  EXPECT_NE(c, L"未知");
  EXPECT_NE(c.find(L' '), std::wstring::npos) << "a space before the unit";
  for (const wchar_t* bad : {L"Q:", L"\\\\", L""}) EXPECT_EQ(FormatFreeSpace(bad), L"未知") << bad;
}

bool IsInstallId(const std::string& id) {
  if (id.size() != 32) return false;
  for (char ch : id)
    if (!((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'))) return false;
  return true;
}

TEST(InstallIdentityTest, GeneratedOnceThenReadBack) {
  RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\TOVRIX");
  std::string first = ReadOrCreateInstallId();
  EXPECT_TRUE(IsInstallId(first)) << first;
  EXPECT_EQ(ReadRegistryText(HKEY_CURRENT_USER, "Software\\TOVRIX", "mn"), first);
  EXPECT_EQ(ReadOrCreateInstallId(), first) << "a second run reuses the stored identifier";

  // An empty stored value counts as none.
  RegistryKey(HKEY_CURRENT_USER).WriteText("Software\\TOVRIX", "mn", "");
  std::string second = ReadOrCreateInstallId();
  EXPECT_TRUE(IsInstallId(second));
  EXPECT_NE(second, first);

  EXPECT_NE(GenerateInstallId(), GenerateInstallId());
  RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\TOVRIX");
}

}  // namespace
