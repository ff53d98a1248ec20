/*
 * Checks the pure path planning behind the shortcuts. PlanShortcuts turns the program path, the
 * install folder and three folder lookups (desktop, programs, shared desktop) into a program
 * group, a shared folder and link/target pairs, without touching the disk. IsRootedFolder decides
 * which lookups are usable, and WorkingFolderOf and MainExePath are pinned too.
 */
#include "install/ShortcutPlan.h"

#include <gtest/gtest.h>

#include "install/InstallContext.h"

namespace {

// Ends with a backslash, so kDir plus a file name is a full path, as the uninstaller target below
// shows.
const std::wstring kDir = L"C:\\Users\\ann\\AppData\\Roaming\\Corvalen\\";
const std::wstring kExe = kDir + L"Ostramel.exe";

TEST(ShortcutPlanTest, LinksOfKnownFolders) {
  ShortcutPlan plan = PlanShortcuts(kExe, kDir, {L"C:\\Users\\ann\\Desktop", L"D:\\Menu\\Programs", L"C:\\Users\\Public\\Desktop"});
  EXPECT_EQ(plan.programGroup, L"D:\\Menu\\Programs\\Lumivane\\");
  EXPECT_EQ(plan.sharedFolder, L"C:\\Users\\Public\\Desktop\\常用软件\\");
  EXPECT_EQ(plan.sharedLink.linkPath, L"C:\\Users\\Public\\Desktop\\常用软件\\Lumivane.lnk");
  EXPECT_EQ(plan.sharedLink.target, kExe);
  // The shared link sits apart in sharedLink. links holds the desktop link, the group's program
  // link and the group's uninstaller link, in that order.
  ASSERT_EQ(plan.links.size(), 3u);
  EXPECT_EQ(plan.links[0].linkPath, L"C:\\Users\\ann\\Desktop\\Lumivane.lnk");
  EXPECT_EQ(plan.links[0].target, kExe);
  EXPECT_EQ(plan.links[1].linkPath, L"D:\\Menu\\Programs\\Lumivane\\Lumivane.lnk");
  EXPECT_EQ(plan.links[1].target, kExe);
  EXPECT_EQ(plan.links[2].linkPath, L"D:\\Menu\\Programs\\Lumivane\\卸载.lnk");
  EXPECT_EQ(plan.links[2].target, kDir + L"uninst.exe");
}

// A folder lookup that fails, or gives something other than a full path,
// must never turn into "\Lumivane.lnk" at the root of the current drive.
TEST(ShortcutPlanTest, FoldersThatAreNotFullPathsGetNoLinks) {
  // An empty string, a path rooted without a drive, a bare name, a drive-relative path, a server
  // path with an empty server name and a bare drive: each would resolve against the current drive
  // or folder.
  const std::wstring kUnusable[] = {L"", L"\\Users\\ann\\Desktop", L"Desktop", L"C:Desktop", L"\\\\\\x", L"C:"};
  for (const std::wstring& bad : kUnusable) {
    SCOPED_TRACE(testing::Message() << "folder [" << std::string(bad.begin(), bad.end()) << "]");
    ShortcutPlan plan = PlanShortcuts(kExe, kDir, {bad, bad, bad});
    EXPECT_TRUE(plan.links.empty());
    EXPECT_EQ(plan.programGroup, L"");
    EXPECT_EQ(plan.sharedFolder, L"");

    // One unusable lookup costs only its own links.
    plan = PlanShortcuts(kExe, kDir, {bad, L"C:\\P", L"C:\\Public"});
    ASSERT_EQ(plan.links.size(), 2u);
    EXPECT_EQ(plan.links[0].linkPath, L"C:\\P\\Lumivane\\Lumivane.lnk");
    plan = PlanShortcuts(kExe, kDir, {L"C:\\D", bad, L"C:\\Public"});
    // The shared link never counts in links, so a bad programs lookup leaves only the desktop
    // link.
    ASSERT_EQ(plan.links.size(), 1u);
    EXPECT_EQ(plan.links[0].linkPath, L"C:\\D\\Lumivane.lnk");
  }
}

TEST(ShortcutPlanTest, RootedFolders) {
  const wchar_t* const kRooted[] = {L"C:\\", L"c:/x", L"\\\\server\\share\\Desktop", L"Z:\\home\\Desktop"};
  for (size_t i = 0; i < sizeof(kRooted) / sizeof(kRooted[0]); ++i) EXPECT_TRUE(IsRootedFolder(kRooted[i])) << "case " << i;
}

// The last backslash and what follows it are dropped, with no trailing backslash left. "C:\x.exe"
// gives "C:", and a name with no backslash comes back whole.
TEST(ShortcutPlanTest, WorkingFolderIsTheTargetsFolder) {
  struct Case {
    const wchar_t* target;
    const wchar_t* folder;
  } const cases[] = {
      {L"C:\\Users\\ann\\AppData\\Roaming\\Corvalen\\Ostramel.exe", L"C:\\Users\\ann\\AppData\\Roaming\\Corvalen"},
      {L"C:\\Program Files\\My App\\uninst.exe", L"C:\\Program Files\\My App"},
      {L"C:\\x.exe", L"C:"},
      {L"x.exe", L"x.exe"},
  };
  for (const Case& c : cases) EXPECT_EQ(WorkingFolderOf(c.target), c.folder);
}

// The 64-bit name is used only when bitness is 64 and that name is not empty. Every other case
// falls back to the 32-bit name under installDir.
TEST(MainExePathTest, SixtyFourBitNameOnlyWhenSetAndOnSixtyFourBits) {
  const DualText k32{"a32.exe", L"a32.exe"}, k64{"a64.exe", L"a64.exe"}, kNone{"", L""};
  struct Case {
    int bitness;
    const DualText& name64;
    const wchar_t* path;
  } const cases[] = {
      {64, k64, L"C:\\I\\a64.exe"},
      {64, kNone, L"C:\\I\\a32.exe"},
      {32, k64, L"C:\\I\\a32.exe"},
      {32, kNone, L"C:\\I\\a32.exe"},
  };
  for (const Case& c : cases) {
    InstallContext context;
    context.bitness = c.bitness;
    context.installDir = L"C:\\I\\";
    EXPECT_EQ(MainExePath(context, k32, c.name64), c.path) << c.bitness;
  }
  // This product has no 64-bit build of its program.
  InstallContext context;
  context.bitness = 64;
  context.installDir = L"C:\\I\\";
  EXPECT_EQ(MainExePath(context), L"C:\\I\\Ostramel.exe");
}

}  // namespace
