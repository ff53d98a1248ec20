/*
 * Checks the Uninstall registry entry's helpers. The key path sits under the standard Uninstall
 * key, and NarrowInstallFolder turns a wide install folder into code-page text that names the same
 * folder when read back.
 */
#include "install/UninstallEntry.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "support/ScopedTempFolder.h"
#include "system/TextConvert.h"

namespace {

TEST(UninstallEntryTest, KeyIsNamedAfterTheProductKey) {
  EXPECT_EQ(UninstallKeyPath(), "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Corvalen");
}

// The narrow folder must name the same folder when read back, or the
// Uninstall entry would point at nothing.
TEST(UninstallEntryTest, NarrowFolderNamesTheSameFolder) {
  ScopedTempFolder box;
  const std::wstring kNames[] = {L"视频 编辑", L"Ünïcode Āpp", L"plain"};
  for (const std::wstring& name : kNames) {
    const std::wstring folder = box.Folder(name);
    std::string narrow = NarrowInstallFolder(folder);
    SCOPED_TRACE(narrow);
    EXPECT_EQ(narrow.find('?'), std::string::npos);
    ASSERT_EQ(narrow.back(), '\\');
    std::wstring back = AnsiToWide(narrow);
    wchar_t longPath[MAX_PATH];
    // The narrow form may be a short name, so it is expanded before comparing.
    DWORD n = GetLongPathNameW(back.c_str(), longPath, MAX_PATH);
    ASSERT_GT(n, 0u);
    EXPECT_EQ(std::wstring(longPath, n), folder);
  }
}

TEST(UninstallEntryTest, CodePageFolderIsKeptAsItIs) {
  // For a path the test never creates, the result is plain code-page conversion.
  EXPECT_EQ(NarrowInstallFolder(L"C:\\不存在\\软件\\"), WideToAnsi(L"C:\\不存在\\软件\\"));
}

}  // namespace
