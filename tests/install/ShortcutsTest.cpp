#include "install/Shortcuts.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

#include "support/ScopedTempFolder.h"

namespace {

std::vector<std::wstring> Sorted(std::vector<std::wstring> names) {
  std::sort(names.begin(), names.end());
  return names;
}

InstallContext ContextIn(const std::wstring& installDir) {
  InstallContext context;
  context.bitness = 64;
  context.installDir = installDir;
  return context;
}

// Folders as the shell reports them: without a trailing backslash.
std::wstring NoSlash(const std::wstring& folder) { return folder.substr(0, folder.size() - 1); }

class ShortcutsTest : public testing::Test {
 protected:
  ScopedTempFolder box;
  // The Programs folder does not exist yet: the group's parents are created.
  ShortcutFolders folders{NoSlash(box.Folder(L"Desktop")), box.path() + L"Start Menu\\Programs",
                          NoSlash(box.Folder(L"Public"))};
};

TEST_F(ShortcutsTest, ThreeLinksWithoutTheSharedFolderAndNoDuplicatesOnASecondRun) {
  for (int run = 0; run < 2; ++run) {
    CreateShortcuts(ContextIn(box.Folder(L"App")), folders);
    EXPECT_EQ(ScopedTempFolder::List(folders.desktop + L"\\"), std::vector<std::wstring>{L"Lumivane.lnk"});
    EXPECT_EQ(Sorted(ScopedTempFolder::List(folders.programs + L"\\Lumivane\\")),
              (std::vector<std::wstring>{L"Lumivane.lnk", L"卸载.lnk"}));
    EXPECT_TRUE(ScopedTempFolder::List(folders.commonDesktop + L"\\").empty()) << "the shared folder is never created";
  }
}

TEST_F(ShortcutsTest, FourthLinkWhenTheSharedFolderExists) {
  CreateDirectoryW((folders.commonDesktop + L"\\常用软件").c_str(), nullptr);
  CreateShortcuts(ContextIn(box.Folder(L"App")), folders);
  EXPECT_EQ(ScopedTempFolder::List(folders.commonDesktop + L"\\常用软件\\"), std::vector<std::wstring>{L"Lumivane.lnk"});
  EXPECT_EQ(ScopedTempFolder::List(folders.desktop + L"\\").size(), 1u);
  EXPECT_EQ(ScopedTempFolder::List(folders.programs + L"\\Lumivane\\").size(), 2u);
}

// With the current folder on C:, an empty lookup would put "\Lumivane.lnk"
// and "\Lumivane\" at C:\, and a "C:\常用软件" folder would catch a link too.
TEST_F(ShortcutsTest, EmptyLookupsPutNothingAtTheDriveRoot) {
  wchar_t previous[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, previous);
  ASSERT_TRUE(SetCurrentDirectoryW(box.path().c_str()));
  ASSERT_EQ(box.path().substr(0, 3), L"C:\\") << "the trap needs a writable drive root";
  const std::wstring trap = L"C:\\常用软件";
  bool madeTrap = CreateDirectoryW(trap.c_str(), nullptr) != FALSE;

  CreateShortcuts(ContextIn(box.Folder(L"App")), ShortcutFolders{});

  EXPECT_EQ(GetFileAttributesW(L"C:\\Lumivane.lnk"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetFileAttributesW(L"C:\\Lumivane"), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(ScopedTempFolder::List(trap + L"\\").empty());
  // What a failing run left at the root must not outlive it.
  for (const wchar_t* stray : {L"C:\\Lumivane.lnk", L"C:\\Lumivane\\Lumivane.lnk", L"C:\\Lumivane\\卸载.lnk"})
    DeleteFileW(stray);
  RemoveDirectoryW(L"C:\\Lumivane");
  DeleteFileW((trap + L"\\Lumivane.lnk").c_str());
  if (madeTrap) RemoveDirectoryW(trap.c_str());
  SetCurrentDirectoryW(previous);
}

TEST(CreateShellLinkTest, ReplacesAnEarlierFileAndReportsAFailedSave) {
  ScopedTempFolder box;
  const std::wstring link = box.path() + L"x.lnk";
  ASSERT_TRUE(ScopedTempFolder::Write(link, "not a link"));
  EXPECT_TRUE(CreateShellLink(L"C:\\windows\\notepad.exe", link));
  EXPECT_NE(ScopedTempFolder::Read(link), "not a link");

  // A link in a folder that does not exist cannot be saved.
  EXPECT_FALSE(CreateShellLink(L"C:\\windows\\notepad.exe", box.path() + L"missing\\x.lnk"));
}

}  // namespace
