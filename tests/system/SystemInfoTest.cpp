/*
 * Tests SystemInfo's version functions. First the pure mappings from a major/minor/build triple to
 * an OS class and name, and the text form of a packed file version. Then the same functions on
 * live input: the system the rig presents, this test program's own version resource, and files
 * that have no readable version. The pure cases are table-driven; the live ones read the registry
 * or files on disk.
 */
#include "system/SystemInfo.h"

#include <gtest/gtest.h>

#include <string>

#include "support/HelperProgramPath.h"
#include "support/ScopedTempFolder.h"

namespace {

TEST(SystemInfoTest, OsClassAndNameByVersion) {
  const struct {
    DWORD major, minor, build;
    int osClass;
    const char* name;
  } kCases[] = {
      {5, 0, 2195, 0, "winXP"},   {5, 1, 2600, 1, "winXP"},   {5, 2, 3790, 3, "winXP"},
      {5, 3, 0, 4, "win7"},       {6, 0, 6002, 2, "winXP"},   {6, 1, 7601, 4, "win7"},
      {6, 2, 9200, 5, "win10"},   {6, 2, 19045, 5, "win10"},  {6, 2, 21999, 5, "win10"},
      {6, 2, 22000, 5, "win11"},  {6, 2, 22631, 5, "win11"},  {6, 2, 0, 5, "win10"},
      {6, 3, 9600, 4, "win7"},    {6, 4, 0, 4, "win7"},       {10, 0, 19045, 4, "win7"},
      {10, 0, 22631, 4, "win7"},  {4, 0, 1381, 4, "win7"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.major << "." << c.minor << " build " << c.build);
    EXPECT_EQ(OsClassForVersion(c.major, c.minor), c.osClass);
    EXPECT_EQ(OsNameForVersion(c.major, c.minor, c.build), c.name);
  }
}

// The rig's prefix is set to Windows 10, which reports 6.2 to a program
// without a compatibility manifest; its build number is in the registry.
TEST(SystemInfoTest, RunningSystemUnderTheRig) {
  wchar_t build[32] = {};
  // RegGetValueW takes the buffer size in bytes, not in characters.
  DWORD size = sizeof(build);
  ASSERT_EQ(RegGetValueW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows NT\\CurrentVersion",
                         L"CurrentBuildNumber", RRF_RT_REG_SZ, nullptr, build, &size),
            ERROR_SUCCESS);
  ASSERT_EQ(GetOsClass(), 5) << "the rig should present Windows 10 (winecfg -v win10)";
  // The build string is parsed as decimal and fed to the 6.2 mapping, since that is the version
  // the rig reports.
  EXPECT_EQ(GetOsName(), OsNameForVersion(6, 2, std::wcstoul(build, nullptr, 10)));
}

TEST(SystemInfoTest, FormatFileVersion) {
  const struct {
    DWORD ms, ls;
    const char* text;
  } kCases[] = {
      {0x00010019, 0x000700DD, "1.25.7.221"},
      {0, 0, "0.0.0.0"},
      {0xFFFFFFFF, 0xFFFFFFFF, "65535.65535.65535.65535"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatFileVersion(c.ms, c.ls), c.text);
  }
}

TEST(SystemInfoTest, OwnFileVersionComesFromTheVersionResource) {
  // The test program's resource script gives FILEVERSION 3,14,15,926 (and
  // a different PRODUCTVERSION, which must not be taken).
  EXPECT_EQ(GetOwnFileVersion(), "3.14.15.926");
}

TEST(SystemInfoTest, FilesWithoutVersionGiveEmptyText) {
  ScopedTempFolder folder;
  const std::wstring plain = folder.path() + L"plain.exe";
  // Starts with the executable signature bytes but is not a real program. Unreadable, missing and
  // resource-less files all give "" rather than an error.
  ASSERT_TRUE(ScopedTempFolder::Write(plain, "MZ not really a program"));
  EXPECT_EQ(FileVersionText(plain), "");
  EXPECT_EQ(FileVersionText(folder.path() + L"missing.exe"), "");
  // A real program without a version resource.
  EXPECT_EQ(FileVersionText(HelperProgramPath(L"lv_launch_target.exe")), "");
}

}  // namespace
