/*
 * Tests moving a file out of an install folder. RandomNumberText gives a random number as text,
 * and AsideFileName joins a folder, that text, a counter and ".del". MoveFileAside moves a file
 * into the temporary folder and schedules its deletion at reboot. The helpers read the Session
 * Manager's PendingFileRenameOperations value to confirm that scheduling, so the move tests depend
 * on machine-wide registry state.
 */
#include "install/FileReplacement.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/ScopedTempFolder.h"

namespace {

// Each wchar_t is cut to a char, so this is meant only for the ASCII paths used in the traces and
// regex matches.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// The files the system will delete or rename at the next reboot, as
// MoveFileExW recorded them ("\??\" + path).
std::vector<std::wstring> PendingRenames() {
  std::vector<std::wstring> names;
  HKEY key;
  // If the key cannot be opened for query, an empty list is returned, and the pending-deletion
  // check then reports false.
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Control\\Session Manager", 0, KEY_QUERY_VALUE,
                    &key) != ERROR_SUCCESS) {
    return names;
  }
  // The first query passes no buffer and only learns the size in bytes.
  DWORD type = 0, size = 0;
  if (RegQueryValueExW(key, L"PendingFileRenameOperations", nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
      type == REG_MULTI_SZ) {
    // One extra zeroed wchar_t guarantees a terminator even if the stored data lacks one.
    std::vector<wchar_t> data(size / sizeof(wchar_t) + 1, L'\0');
    if (RegQueryValueExW(key, L"PendingFileRenameOperations", nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                         &size) == ERROR_SUCCESS) {
      // Every string is pushed, including the empty ones that REG_MULTI_SZ data ends with, and the
      // index then moves past each string's terminator.
      for (size_t at = 0; at < data.size();) {
        std::wstring name(&data[at]);
        names.push_back(name);
        at += name.size() + 1;
      }
    }
  }
  RegCloseKey(key);
  return names;
}

bool PendingDeletion(const std::wstring& path) {
  std::vector<std::wstring> names = PendingRenames();
  // Pairs of source and destination; an empty destination means delete.
  for (size_t i = 0; i + 1 < names.size(); i += 2) {
    if (names[i] == L"\\??\\" + path && names[i + 1].empty()) return true;
  }
  return false;
}

TEST(FileReplacementTest, RandomNumberTextIsAFreshDrawFromOneToTwo) {
  // The text is one digit (1 or 2), a point, then six digits.
  const std::regex shape("[12]\\.[0-9]{6}");
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    std::string text = RandomNumberText();
    SCOPED_TRACE(text);
    EXPECT_TRUE(std::regex_match(text, shape));
    double value = std::stod(text);
    EXPECT_GE(value, 1.0);
    EXPECT_LE(value, 2.0);  // 1.9999996 prints as 2.000000
    seen.insert(text);
  }
  // Each call seeds anew from the random device: no repeating sequence.
  EXPECT_GE(seen.size(), 45u);
}

TEST(FileReplacementTest, AsideFileName) {
  // The counter follows the text with no separator: "1.382910" and 4 give "1.3829104.del". The
  // folder is expected to end in a backslash already.
  EXPECT_EQ(AsideFileName(L"C:\\inst\\", L"1.382910", 4), L"C:\\inst\\1.3829104.del");
  EXPECT_EQ(AsideFileName(L"C:\\Temp\\", L"1.907713", 4), L"C:\\Temp\\1.9077134.del");
  // The full 64-bit counter is printed.
  EXPECT_EQ(AsideFileName(L"D:\\", L"1.000000", 12345678901ULL), L"D:\\1.00000012345678901.del");
}

TEST(FileReplacementTest, MovedToTheTempFolderAndDeletedAtReboot) {
  ScopedTempFolder box;
  std::wstring inst = box.Folder(L"inst"), temp = box.Folder(L"temp");
  std::wstring target = inst + L"sub\\app.dll";
  box.Folder(L"inst\\sub");
  ASSERT_TRUE(ScopedTempFolder::Write(target, "old build"));

  // Counter 7 becomes the last digit before ".del", as the regex below requires.
  std::wstring aside = MoveFileAside(target, inst, temp, 7);
  SCOPED_TRACE(Narrow(aside));
  EXPECT_TRUE(std::regex_match(Narrow(aside), std::regex(".*\\\\temp\\\\[12]\\.[0-9]{6}7\\.del")));
  EXPECT_EQ(aside.compare(0, temp.size(), temp), 0);
  EXPECT_EQ(ScopedTempFolder::Read(aside), "old build");
  EXPECT_EQ(GetFileAttributesW(target.c_str()), INVALID_FILE_ATTRIBUTES);
  // Nothing may be left behind in the install folder apart from the sub folder itself.
  EXPECT_EQ(ScopedTempFolder::List(inst), std::vector<std::wstring>{L"sub"});  // nothing left beside the target
  EXPECT_TRUE(PendingDeletion(aside));
}

TEST(FileReplacementTest, FoldersAndMissingFilesAreNotMoved) {
  ScopedTempFolder box;
  std::wstring inst = box.Folder(L"inst"), temp = box.Folder(L"temp");
  box.Folder(L"inst\\data");
  ASSERT_TRUE(ScopedTempFolder::Write(inst + L"data\\user.txt", "keep"));
  // The count is taken first because other pending operations on the machine may already exist.
  size_t pendingBefore = PendingRenames().size();

  // A folder is refused with or without a trailing separator; the empty result means nothing was
  // moved.
  EXPECT_EQ(MoveFileAside(inst + L"data", inst, temp, 1), L"");
  EXPECT_EQ(MoveFileAside(inst + L"data\\", inst, temp, 1), L"");
  EXPECT_EQ(MoveFileAside(inst + L"missing.dll", inst, temp, 2), L"");
  EXPECT_EQ(ScopedTempFolder::Read(inst + L"data\\user.txt"), "keep");
  EXPECT_TRUE(ScopedTempFolder::List(temp).empty());
  EXPECT_EQ(PendingRenames().size(), pendingBefore);
}

}  // namespace
