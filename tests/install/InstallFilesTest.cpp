/*
 * Tests two file helpers of the installer inside a ScopedTempFolder. QueryFileSize must give the
 * full 64-bit size of an existing plain file and -1 for anything else. DeleteTargetFile must
 * remove files, read-only ones included, while refusing folders and files that another handle
 * keeps from being deleted.
 */
#include "install/InstallFiles.h"

#include <gtest/gtest.h>

#include <string>

#include "support/ScopedTempFolder.h"

namespace {

// Casts each wide character to a char, which keeps only ASCII paths readable; it is used just to
// label failing cases in the trace.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

TEST(InstallFilesTest, QueryFileSizeAsTheListingReportsIt) {
  ScopedTempFolder box;
  ASSERT_TRUE(ScopedTempFolder::Write(box.path() + L"empty", ""));
  ASSERT_TRUE(ScopedTempFolder::Write(box.path() + L"five", "12345"));
  std::wstring folder = box.Folder(L"folder");

  // A sparse file past 4 GiB: the size needs both halves of the listing.
  const int64_t big = (5LL << 30) + 7;
  // Moving the pointer to 5 GiB + 7 and setting the end there gives a size of 5368709127, which is
  // high half 1 and low half 1073741831, so a helper that read only the low half would report the
  // wrong size.
  HANDLE file = CreateFileW((box.path() + L"big").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  LARGE_INTEGER end;
  end.QuadPart = big;
  EXPECT_TRUE(SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file));
  CloseHandle(file);

  // The wildcard paths must give -1 although "five" matches them, so the query must not expand
  // patterns; the empty path must also give -1.
  const struct {
    std::wstring path;
    int64_t size;
  } kCases[] = {
      {box.path() + L"empty", 0},
      {box.path() + L"five", 5},
      {box.path() + L"big", big},
      {box.path() + L"missing", -1},
      {box.path() + L"missing\\deeper", -1},
      {folder, -1},  // ends with a separator
      {box.path() + L"fi*", -1},
      {box.path() + L"fiv?", -1},
      {L"", -1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(Narrow(c.path));
    EXPECT_EQ(QueryFileSize(c.path), c.size);
  }
}

TEST(InstallFilesTest, DeleteTargetFileAlsoRemovesReadOnlyFilesButNoFolders) {
  ScopedTempFolder box;
  std::wstring readOnly = box.path() + L"ro.txt";
  ASSERT_TRUE(ScopedTempFolder::Write(readOnly, "old"));
  ASSERT_TRUE(SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_TRUE(DeleteTargetFile(readOnly));
  EXPECT_EQ(GetFileAttributesW(readOnly.c_str()), INVALID_FILE_ATTRIBUTES);

  // A file that is already gone counts as deleted.
  EXPECT_TRUE(DeleteTargetFile(box.path() + L"missing"));

  std::wstring folder = box.Folder(L"keep");
  ASSERT_TRUE(ScopedTempFolder::Write(folder + L"inside", "x"));
  // A folder is refused whether or not its path ends with a separator, and the check at the end of
  // this block confirms that its contents survive both calls.
  EXPECT_FALSE(DeleteTargetFile(folder));
  EXPECT_FALSE(DeleteTargetFile(box.path() + L"keep"));
  EXPECT_EQ(ScopedTempFolder::Read(folder + L"inside"), "x");

  // A file held open without delete sharing stays, and the call says so.
  std::wstring held = box.path() + L"held.txt";
  ASSERT_TRUE(ScopedTempFolder::Write(held, "busy"));
  // Only read sharing is granted, so the delete must fail while this handle is open; once it is
  // closed, the same call succeeds.
  HANDLE file = CreateFileW(held.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(DeleteTargetFile(held));
  CloseHandle(file);
  EXPECT_TRUE(DeleteTargetFile(held));
}

}  // namespace
