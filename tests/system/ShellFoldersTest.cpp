#include "system/ShellFolders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "system/RegistryKey.h"
#include "system/TestRegistry.h"

namespace {

// A value of the real Shell Folders key, read with the wide functions.
std::wstring RealShellFolder(const wchar_t* name) {
  std::vector<BYTE> bytes;
  DWORD type = 0;
  if (!TestRegistry::Get(L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", name, bytes, type))
    return std::wstring();
  return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data())).c_str();
}

std::wstring Parent(const std::wstring& path) { return path.substr(0, path.find_last_of(L'\\')); }

TEST(ShellFoldersTest, RealFoldersComeFromTheShellFoldersKey) {
  const std::wstring desktop = RealShellFolder(L"Desktop");
  const std::wstring programs = RealShellFolder(L"Programs");
  ASSERT_FALSE(desktop.empty()) << "the prefix has no Shell Folders Desktop value";
  ASSERT_FALSE(programs.empty()) << "the prefix has no Shell Folders Programs value";
  EXPECT_EQ(GetDesktopFolder(), desktop);
  EXPECT_EQ(GetProgramsFolder(), programs);
  EXPECT_NE(desktop.back(), L'\\');
}

TEST(ShellFoldersTest, KnownFolders) {
  EXPECT_EQ(QueryKnownFolder(FOLDERID_Desktop), RealShellFolder(L"Desktop"));
  // The Start Menu folder holds the Programs folder.
  EXPECT_EQ(QueryKnownFolder(FOLDERID_StartMenu), Parent(RealShellFolder(L"Programs")));
  const KNOWNFOLDERID unknown = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
  EXPECT_EQ(QueryKnownFolder(unknown), L"");
}

// The same lookups against a Shell Folders key of the test's own, so values
// can be present, empty or missing without touching the prefix's folders.
TEST(ShellFoldersTest, RegistryValueFirstKnownFolderAsFallback) {
  TestRegistry reg;
  const std::wstring startMenu = Parent(RealShellFolder(L"Programs"));
  ASSERT_FALSE(startMenu.empty());
  // Written as code page 936 text, as the system would store it there.
  ASSERT_TRUE(RegistryKey(HKEY_CURRENT_USER).WriteText(reg.path(), "Desktop", "D:\\\xD7\xC0\xC3\xE6"));
  ASSERT_TRUE(RegistryKey(HKEY_CURRENT_USER).WriteText(reg.path(), "Programs", ""));
  // What a narrow value holds when the real folder's name is outside the
  // system's code page: the known folder answers instead.
  ASSERT_TRUE(RegistryKey(HKEY_CURRENT_USER).WriteText(reg.path(), "Lossy", "C:\\Users\\??\\Desktop"));
  const struct {
    const char* valueName;
    KNOWNFOLDERID fallback;
    std::wstring path;
  } kCases[] = {
      {"Desktop", FOLDERID_Desktop, L"D:\\\u684C\u9762"},
      // Empty and missing values fall back; for Programs that is the Start
      // Menu folder, one level above the Programs folder.
      {"Programs", FOLDERID_StartMenu, startMenu},
      {"Missing", FOLDERID_StartMenu, startMenu},
      {"Missing", FOLDERID_Desktop, RealShellFolder(L"Desktop")},
      {"Lossy", FOLDERID_Desktop, RealShellFolder(L"Desktop")},
      {"Lossy", FOLDERID_StartMenu, startMenu},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.valueName);
    EXPECT_EQ(ShellFolderPath(HKEY_CURRENT_USER, reg.path(), c.valueName, c.fallback), c.path);
  }
  // A value that cannot represent its folder asks for that very folder.
  EXPECT_EQ(ShellFolderPath(HKEY_CURRENT_USER, reg.path(), "Lossy", FOLDERID_StartMenu, &FOLDERID_Programs),
            RealShellFolder(L"Programs"));
  EXPECT_EQ(ShellFolderPath(HKEY_CURRENT_USER, reg.path(), "Programs", FOLDERID_StartMenu, &FOLDERID_Programs),
            startMenu);
  EXPECT_EQ(ShellFolderPath(HKEY_CURRENT_USER, reg.path() + "\\missing key", "Desktop", FOLDERID_Desktop),
            RealShellFolder(L"Desktop"));
}

}  // namespace
