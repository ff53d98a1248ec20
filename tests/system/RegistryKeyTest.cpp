/*
 * Tests RegistryKey::ReadText, RegistryKey::WriteText and ReadRegistryText against a per-test key
 * under HKEY_CURRENT_USER. The key is set up and checked through TestRegistry's wide registry
 * calls, so expectations do not depend on the code under test. The cases cover how each value type
 * reads, what happens to the outputs on failure, and code-page conversion of names and data. They
 * also cover creating missing parent keys, a null root, and key handles left open, measured with
 * OwnHandleCount.
 */
#include "system/RegistryKey.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "system/HandleCount.h"
#include "system/TestRegistry.h"

namespace {

// This sentinel is put in the output before each read, so a test can see whether ReadText wrote to
// it. It is also the expected text for non-string value types.
constexpr char kUnchanged[] = "unchanged";

std::wstring WideOf(const std::vector<BYTE>& bytes) {
  // Reinterprets the raw bytes as UTF-16 units and drops any odd trailing byte. A stored
  // terminator stays in the result, so comparisons include it.
  return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
}

TEST(RegistryKeyTest, ReadTextByValueType) {
  TestRegistry reg;
  const DWORD one = 1;
  const struct {
    const wchar_t* name;
    DWORD storedType;
    std::wstring stored;  // for DWORD values, ignored
    std::string text;
    DWORD type;
  } kCases[] = {
      {L"sz", REG_SZ, std::wstring(L"hello\0", 6), "hello", REG_SZ},
      // Without a terminating zero the value reads as all of its bytes.
      {L"sz unterminated", REG_SZ, L"abc", "abc", REG_SZ},
      // Embedded zeros end the text at the first of them.
      {L"sz embedded zeros", REG_SZ, std::wstring(L"ab\0cd\0", 6), "ab", REG_SZ},
      {L"sz empty", REG_SZ, std::wstring(L"\0", 1), "", REG_SZ},
      {L"sz no bytes", REG_SZ, L"", "", REG_SZ},
      // Stored as UTF-16, handed out in the ANSI code page (936 in the rig).
      {L"sz chinese", REG_SZ, std::wstring(L"\u4E2D\u6587\0", 3), "\xD6\xD0\xCE\xC4", REG_SZ},
      // Expandable and multi-strings come whole: every zero, nothing expanded.
      {L"expand", REG_EXPAND_SZ, std::wstring(L"%TEMP%\\x\0", 9), std::string("%TEMP%\\x\0", 9), REG_EXPAND_SZ},
      {L"multi", REG_MULTI_SZ, std::wstring(L"a\0bc\0\0", 6), std::string("a\0bc\0\0", 6), REG_MULTI_SZ},
      // Other types: read, typed, but the text stays as the caller had it.
      {L"dword", REG_DWORD, L"", kUnchanged, REG_DWORD},
      {L"binary", REG_BINARY, L"xy", kUnchanged, REG_BINARY},
  };
  for (const auto& c : kCases) {
    // All values are stored before any is read. String data is written as size() * 2 bytes:
    // "hello\0" is 6 characters, so 12 bytes with its zero, and "abc" is 6 bytes with no zero.
    if (c.storedType == REG_DWORD)
      ASSERT_TRUE(reg.Set(c.name, REG_DWORD, &one, sizeof(one)));
    else
      ASSERT_TRUE(reg.Set(c.name, c.storedType, c.stored.data(), static_cast<DWORD>(c.stored.size() * 2)));
  }
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "value \"" << c.name << "\"");
    std::string text = kUnchanged;
    // 99 is a sentinel, so the test can check that ReadText sets the type even when it leaves the
    // text alone.
    DWORD type = 99;
    // Names are plain ASCII, so copying each wide character to a char is enough to make the narrow
    // name.
    std::string name(c.name, c.name + wcslen(c.name));
    EXPECT_TRUE(RegistryKey(HKEY_CURRENT_USER).ReadText(reg.path(), name, text, type));
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(type, c.type);
    // ReadRegistryText returns "" for exactly the cases where ReadText left the caller's text as
    // it was (dword, binary).
    EXPECT_EQ(ReadRegistryText(HKEY_CURRENT_USER, reg.path(), name), c.text == kUnchanged ? "" : c.text);
  }
}

TEST(RegistryKeyTest, MissingKeyOrValueLeavesTheOutputsAlone) {
  TestRegistry reg;
  const wchar_t data[] = L"x";
  ASSERT_TRUE(reg.Set(L"present", REG_SZ, data, sizeof(data)));
  const struct {
    // The three failures are: a missing subkey, a missing value in a present key, and an empty
    // subkey that names the root itself.
    std::string subKey, valueName;
  } kCases[] = {
      {reg.path() + "\\missing", "present"},
      {reg.path(), "missing"},
      {"", "missing"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.subKey + " / " + c.valueName);
    std::string text = kUnchanged;
    DWORD type = 99;
    EXPECT_FALSE(RegistryKey(HKEY_CURRENT_USER).ReadText(c.subKey, c.valueName, text, type));
    EXPECT_EQ(text, kUnchanged);
    EXPECT_EQ(type, 99u);
    EXPECT_EQ(ReadRegistryText(HKEY_CURRENT_USER, c.subKey, c.valueName), "");
  }
}

TEST(RegistryKeyTest, WriteTextStoresTerminatedRegSz) {
  TestRegistry reg;
  const struct {
    const char* valueName;
    std::string data;
    // The terminator is counted: the plain path has 22 characters, so 23.
    std::wstring stored;  // as the wide functions see it, terminator included
  } kCases[] = {
      {"plain", "C:\\Program Files\\x.exe", std::wstring(L"C:\\Program Files\\x.exe\0", 23)},
      {"empty", "", std::wstring(L"\0", 1)},
      {"chinese", "\xD6\xD0\xCE\xC4", std::wstring(L"\u4E2D\u6587\0", 3)},
      {"", "default value", std::wstring(L"default value\0", 14)},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.valueName);
    ASSERT_TRUE(RegistryKey(HKEY_CURRENT_USER).WriteText(reg.path(), c.valueName, c.data));
    std::vector<BYTE> bytes;
    DWORD type = 0;
    std::wstring wideName(c.valueName, c.valueName + strlen(c.valueName));
    // The value is read back with the wide functions, so the test checks the REG_SZ type and
    // UTF-16 bytes that were actually stored.
    ASSERT_TRUE(TestRegistry::Get(reg.widePath(), wideName.c_str(), bytes, type));
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(WideOf(bytes), c.stored);
    EXPECT_EQ(ReadRegistryText(HKEY_CURRENT_USER, reg.path(), c.valueName), c.data);
  }
  // Writing again replaces the value.
  ASSERT_TRUE(RegistryKey(HKEY_CURRENT_USER).WriteText(reg.path(), "plain", "second"));
  EXPECT_EQ(ReadRegistryText(HKEY_CURRENT_USER, reg.path(), "plain"), "second");
}

TEST(RegistryKeyTest, WriteTextCreatesMissingParents) {
  TestRegistry reg;
  const std::string deep = reg.path() + "\\a\\b c\\\xD6\xD0\xCE\xC4";
  ASSERT_TRUE(RegistryKey(HKEY_CURRENT_USER).WriteText(deep, "v", "deep"));
  std::vector<BYTE> bytes;
  DWORD type = 0;
  ASSERT_TRUE(TestRegistry::Get(reg.widePath() + L"\\a\\b c\\\u4E2D\u6587", L"v", bytes, type));
  EXPECT_EQ(WideOf(bytes), std::wstring(L"deep\0", 5));
}

TEST(RegistryKeyTest, FailuresReportFalse) {
  std::string text = kUnchanged;
  DWORD type = 99;
  // With a null root, both calls report false, and the failed read leaves text untouched.
  EXPECT_FALSE(RegistryKey(nullptr).ReadText("Software", "x", text, type));
  EXPECT_FALSE(RegistryKey(nullptr).WriteText("Software\\LumivaneTest", "x", "y"));
  EXPECT_EQ(text, kUnchanged);
}

// Keys are closed on every path: many reads and writes, failing and
// succeeding, leave the process's handle count where it was.
TEST(RegistryKeyTest, NoKeyHandleOutlivesAnOperation) {
  TestRegistry reg;
  const DWORD one = 1;
  ASSERT_TRUE(reg.Set(L"dword", REG_DWORD, &one, sizeof(one)));
  ASSERT_TRUE(RegistryKey(HKEY_CURRENT_USER).WriteText(reg.path(), "sz", "text"));
  // The baseline is taken after setup, so only handles left by the loop below would change the
  // count.
  const long before = OwnHandleCount();
  ASSERT_GT(before, 0);
  for (int i = 0; i < 100; ++i) {
    std::string text;
    DWORD type = 0;
    // A new RegistryKey on each pass, with succeeding, failing and type-mismatched calls, so
    // handles left on any path would add up over 100 passes.
    RegistryKey key(HKEY_CURRENT_USER);
    key.ReadText(reg.path(), "sz", text, type);
    key.ReadText(reg.path(), "dword", text, type);
    key.ReadText(reg.path(), "missing", text, type);
    key.ReadText(reg.path() + "\\missing", "sz", text, type);
    key.WriteText(reg.path() + "\\sub", "sz", "text");
  }
  EXPECT_EQ(OwnHandleCount(), before);
}

}  // namespace
