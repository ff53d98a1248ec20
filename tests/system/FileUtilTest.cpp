// The shared path rules and folder adapters, against the real file system of
// the test prefix.
#include "system/FileUtil.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ScopedTempFolder.h"

namespace {

// Replaces every character outside printable ASCII with '?', so paths can go into gtest trace
// messages as narrow text.
std::string Narrow(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) out += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
  return out;
}

// A file or a missing path gives false, which tells a created folder apart from a file of the same
// name.
bool FolderExists(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

TEST(FileUtilTest, IsFolderIgnoresTrailingSeparators) {
  ScopedTempFolder box(L"isfolder");
  ASSERT_TRUE(ScopedTempFolder::Write(box.path() + L"file", "x"));
  const std::wstring folder = box.pathWithoutSlash();
  // Two forward slashes after the folder still count as the folder, while a regular file, a
  // missing entry and an empty path do not.
  const struct {
    std::wstring path;
    bool folder;
  } kCases[] = {
      {folder, true},
      {folder + L"\\", true},
      {folder + L"//", true},
      {folder + L"\\file", false},
      {folder + L"\\missing", false},
      {L"", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(Narrow(c.path));
    EXPECT_EQ(IsFolder(c.path), c.folder);
  }
}

TEST(FileUtilTest, CreateMissingFoldersMakesEveryLevelOutermostFirst) {
  ScopedTempFolder box(L"folders");
  const std::wstring base = box.pathWithoutSlash();
  ASSERT_TRUE(ScopedTempFolder::Write(box.path() + L"file.txt", "a file, not a folder"));
  struct Case {
    const char* what;
    std::wstring path;
    bool result;
    std::vector<std::wstring> created;  // in the order reported
  } cases[] = {
      {"three missing levels", base + L"\\a\\b\\c", true, {base + L"\\a", base + L"\\a\\b", base + L"\\a\\b\\c"}},
      {"forward slashes", base + L"/d/e", true, {base + L"/d", base + L"/d/e"}},
      {"mixed and doubled separators", base + L"\\f\\g/h\\\\i", true,
       {base + L"\\f", base + L"\\f\\g", base + L"\\f\\g/h", base + L"\\f\\g/h\\\\i"}},
      {"existing folder", base, true, {}},
      {"existing folder with a separator", base + L"\\a\\b\\", true, {}},
      {"no separator, missing", L"lumivane-no-such-folder", false, {}},
      {"relative, nothing of it there", L"lumivane-no-such-folder\\sub", false, {}},
      {"a file", base + L"\\file.txt", false, {}},
      {"below a file", base + L"\\file.txt\\sub", false, {}},
  };
  // The cases share one box and run in order, so "existing folder with a separator" relies on the
  // first case having made a\b. The expected lists keep the separators as given; for "\f\g/h\\i"
  // the doubled backslash stays in the last entry.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::wstring> created;
    EXPECT_EQ(CreateMissingFolders(c.path, &created), c.result);
    EXPECT_EQ(created, c.created);
    for (const std::wstring& folder : c.created) EXPECT_TRUE(FolderExists(folder)) << Narrow(folder);
  }
  // The relative cases resolve against the current folder, and nothing may be left there when the
  // call fails.
  EXPECT_FALSE(FolderExists(L"lumivane-no-such-folder"));
  // The file in the way is left as it was.
  EXPECT_FALSE(FolderExists(base + L"\\file.txt"));
}

TEST(FileUtilTest, TempFolderEndsWithABackslash) {
  std::wstring temp = TempFolderPath();
  // Only the form is checked: the path is not empty, ends with a backslash and names an existing
  // folder, not which folder it is.
  ASSERT_FALSE(temp.empty());
  EXPECT_EQ(temp.back(), L'\\');
  EXPECT_TRUE(FolderExists(temp));
}

}  // namespace
