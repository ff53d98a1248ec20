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

// Stores `data` (every character, as given, as UTF-16 like the system keeps
// it) as value "mn" of the given type. The buffer goes on past the data with
// a non-zero character: given a zero there, the system would count a
// terminator the caller left out, and a value without one could not be made.
void StoreIdentity(DWORD type, const std::string& data) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\TOVRIX", 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                            nullptr),
            ERROR_SUCCESS);
  const std::wstring wide = std::wstring(data.begin(), data.end()) + L"x";
  const bool text = type == REG_SZ || type == REG_EXPAND_SZ;
  const BYTE* bytes = text ? reinterpret_cast<const BYTE*>(wide.data()) : reinterpret_cast<const BYTE*>(data.data());
  const DWORD size = static_cast<DWORD>(text ? data.size() * sizeof(wchar_t) : data.size());
  EXPECT_EQ(RegSetValueExW(key, L"mn", 0, type, bytes, size), ERROR_SUCCESS);
  RegCloseKey(key);
}

TEST(InstallIdentityTest, OnlyThirtyTwoHexDigitsStoredAsTextAreUsed) {
  const std::string digits = "0123456789abcdef0123456789abcdef";
  const std::string zero(1, '\0');
  struct {
    const char* what;
    DWORD type;
    std::string data;
    bool kept;
  } cases[] = {
      {"REG_SZ with its zero", REG_SZ, digits + zero, true},
      {"REG_SZ without a zero", REG_SZ, digits, true},
      {"REG_EXPAND_SZ without a zero", REG_EXPAND_SZ, digits, true},
      {"upper-case digits", REG_SZ, "0123456789ABCDEF0123456789ABCDEF" + zero, true},
      {"a quotation mark", REG_SZ, digits.substr(0, 20) + "\",\"x\":\"1" + zero, false},
      {"31 digits", REG_SZ, digits.substr(1) + zero, false},
      {"33 digits", REG_SZ, digits + "0" + zero, false},
      {"REG_EXPAND_SZ with its zero", REG_EXPAND_SZ, digits + zero, false},
      {"REG_DWORD", REG_DWORD, std::string("\x01\x00\x00\x00", 4), false},
      {"REG_BINARY of 32 digits", REG_BINARY, digits, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\TOVRIX");
    StoreIdentity(c.type, c.data);
    const std::string id = ReadOrCreateInstallId();
    if (c.kept) {
      EXPECT_EQ(id, c.data.substr(0, 32));
      continue;
    }
    EXPECT_TRUE(IsInstallId(id)) << id;
    // The new identifier replaces the stored value as text and is the one
    // every later run uses.
    std::string stored;
    DWORD type = REG_NONE;
    ASSERT_TRUE(RegistryKey(HKEY_CURRENT_USER).ReadText("Software\\TOVRIX", "mn", stored, type));
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(stored, id);
    EXPECT_EQ(ReadOrCreateInstallId(), id);
  }
  RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\TOVRIX");
}

}  // namespace
