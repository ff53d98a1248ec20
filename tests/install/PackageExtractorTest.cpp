/*
 * Tests PackageExtractor's progress formula and its handling of archives it cannot open. The
 * formula must map an entry index and count into the range 50 to 94, and every unreadable archive
 * must come back as kBroken with no reports, no files in the install folder and zero entries.
 */
#include "install/PackageExtractor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ScopedTempFolder.h"

namespace {

// Every case in the table fits 50 + index * 45 / count rounded down; for example, index 3 of 100
// gives 50 + 1.35, which is 51, and 50 of 100 gives 72.
TEST(PackageExtractorTest, PercentRunsFromFiftyToBelowNinetyFive) {
  const struct {
    uint64_t index, count;
    int percent;
  } kCases[] = {
      {0, 1, 50},     // a one-entry archive reports 50 only
      {0, 100, 50},   {1, 100, 50},  {2, 100, 50},  {3, 100, 51},
      {50, 100, 72},  {99, 100, 94},  // the last of 100 entries
      {1, 3, 65},     {2, 3, 80},
      {1999, 2000, 94},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.index << " of " << c.count);
    EXPECT_EQ(PackageExtractor::ExtractionPercent(c.index, c.count), c.percent);
  }
}

TEST(PackageExtractorTest, AnArchiveThatCannotBeOpenedIsABrokenPackage) {
  ScopedTempFolder box;
  ASSERT_TRUE(ScopedTempFolder::Write(box.path() + L"garbage.zip", std::string(5000, 'G')));
  ASSERT_TRUE(ScopedTempFolder::Write(box.path() + L"empty.zip", ""));
  // An end record that promises entries of a central directory that is not there.
  std::string endRecord("PK\x05\x06\0\0\0\0\x03\0\x03\0\x2e\0\0\0\0\0\0\0\0\0", 22);
  ASSERT_TRUE(ScopedTempFolder::Write(box.path() + L"hollow.zip", endRecord));
  std::wstring locked = box.path() + L"locked.zip";
  ASSERT_TRUE(ScopedTempFolder::Write(locked, endRecord));
  // Holds the file open for writing while sharing only reading, so the archive is also locked
  // while the extractor reads it.
  HANDLE writer = CreateFileW(locked.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);

  const wchar_t* kArchives[] = {L"missing.zip", L"garbage.zip", L"empty.zip", L"hollow.zip", L"locked.zip", L""};
  for (const wchar_t* name : kArchives) {
    SCOPED_TRACE(std::string(name, name + wcslen(name)));
    std::wstring inst = box.Folder(L"inst");
    std::vector<int> reports;
    PackageExtractor extractor(inst, [&reports](int percent) { reports.push_back(percent); });
    const ExtractionResult result = extractor.ExtractPackage(box.path() + name);
    // A missing file, an empty path, an unreadable file and a hollow end record must all produce
    // the same status.
    EXPECT_EQ(result.status, ExtractionResult::Status::kBroken);
    EXPECT_TRUE(reports.empty());
    // Failing before the first entry must leave nothing behind in the install folder.
    EXPECT_TRUE(ScopedTempFolder::List(inst).empty());
    EXPECT_EQ(result.entries, 0u);
  }
  CloseHandle(writer);
}

}  // namespace
