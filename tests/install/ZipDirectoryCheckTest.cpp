// The usable-package check over archives held in memory: what real tools
// write passes, and each way a download can fail to be the package is named.
#include "install/ZipDirectoryCheck.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "install/StoredZip.h"

namespace {

using Problem = ZipDirectoryCheck::Problem;

// Serves reads from memory and counts them when asked. A read past the end fails, and the bound
// check is written so offset plus size cannot overflow.
ZipDirectoryCheck Check(const std::string& bytes, int* reads = nullptr) {
  return CheckZipDirectory(bytes.size(), [&bytes, reads](uint64_t offset, void* buffer, size_t size) {
    if (reads) ++*reads;
    if (offset > bytes.size() || size > bytes.size() - offset) return false;
    std::memcpy(buffer, bytes.data() + offset, size);
    return true;
  });
}

// Writes v little-endian over four bytes already in s.
void Put32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

TEST(ZipDirectoryCheckTest, NamesWhatIsWrong) {
  const std::string two = StoredZip({{"Ostramel.exe", std::string(600, 'x')}, {"data/a.txt", "a"}});
  // StoredZip writes no comment, so the 22-byte end record comes last. The fields used below sit
  // at +4 disk number, +8 the two entry counts, +12 directory size, +16 directory offset and +20
  // comment length.
  const size_t end = two.size() - 22;
  auto patched = [&two](size_t at, uint32_t value) {
    std::string s = two;
    Put32(s, at, value);
    return s;
  };
  std::string commented = two;
  // The comment length is 30 and 30 bytes are appended, so the record still ends exactly at the
  // file's end.
  commented[end + 20] = 30;
  commented += std::string(30, 'z');
  // A comment may hold the signature too; its "record" does not fit the file.
  std::string signatureInComment = commented;
  // The fake record's comment-length field reads from the 'z' padding and claims far more bytes
  // than follow, so the search must pass over it to the real record.
  signatureInComment.replace(end + 22, 4, "PK\x05\x06");
  std::string longComment = two;
  // Declares 100 comment bytes but appends none, so the record would run past the file.
  longComment[end + 20] = 100;
  std::string secondRecordBroken = two;
  // Changes the fourth signature byte of the last directory record, found from the back.
  secondRecordBroken[secondRecordBroken.rfind("PK\x01\x02", std::string::npos) + 3] = 9;

  const struct {
    const char* what;
    std::string bytes;
    Problem problem;
    uint64_t entries;
  } kCases[] = {
      {"two stored entries", two, Problem::kNone, 2},
      {"a comment after the end record", commented, Problem::kNone, 2},
      {"an end signature inside the comment", signatureInComment, Problem::kNone, 2},
      {"a ZIP64 end record that agrees", WithZip64EntryCount(two, 2), Problem::kNone, 2},
      {"nothing", "", Problem::kNoEndRecord, 0},
      {"a busy page", "<html><body>" + std::string(3000, ' ') + "busy</body></html>", Problem::kNoEndRecord, 0},
      {"cut before the end record", two.substr(0, two.size() - 10), Problem::kNoEndRecord, 0},
      {"cut inside the data, end record appended", two.substr(0, 300) + two.substr(end), Problem::kDirectoryOutside,
       0},
      {"a comment longer than the file", longComment, Problem::kNoEndRecord, 0},
      {"no entries", StoredZip({}), Problem::kNoEntries, 0},
      {"a comment-padded archive of no entries", EmptyZipWithComment(600), Problem::kNoEntries, 0},
      {"more entries than records", patched(end + 8, 0x00090009), Problem::kTooManyEntries, 0},
      {"one entry fewer than records", patched(end + 8, 0x00010001), Problem::kBadEntryRecord, 0},
      {"a directory bigger than declared", patched(end + 12, 500), Problem::kDirectoryOutside, 0},
      {"a directory offset past the end", patched(end + 16, 0x7FFFFFFF), Problem::kDirectoryOutside, 0},
      {"a split archive", patched(end + 4, 1), Problem::kSpansVolumes, 0},
      {"a damaged second record", secondRecordBroken, Problem::kBadEntryRecord, 0},
      {"2^40 entries in a ZIP64 end record", WithZip64EntryCount(two, 1ULL << 40), Problem::kTooManyEntries, 0},
      {"a ZIP64 locator pointing nowhere",
       [&] {
         std::string s = WithZip64EntryCount(two, 2);
         // The 20-byte locator sits just before the final end record. Its +8 field is the low half
         // of the ZIP64 end record's offset, here set far past the file.
         Put32(s, s.size() - 22 - 20 + 8, 0x00FFFFFF);
         return s;
       }(),
       Problem::kBadZip64Record, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const ZipDirectoryCheck check = Check(c.bytes);
    EXPECT_EQ(ZipDirectoryProblemText(check.problem), std::string(ZipDirectoryProblemText(c.problem)));
    // Per the table, entries is zero for every failing case.
    EXPECT_EQ(check.entries, c.entries);
    EXPECT_EQ(check.ok(), c.problem == Problem::kNone);
  }
}

TEST(ZipDirectoryCheckTest, LocalHeadersMustLieBeforeTheDirectory) {
  std::string zip = StoredZip({{"a.txt", "a"}, {"b.txt", "b"}});
  const size_t second = zip.rfind("PK\x01\x02");
  // Offset +42 in a directory record is the local header offset. Pointing it at the file's end
  // puts the header past the directory.
  Put32(zip, second + 42, static_cast<uint32_t>(zip.size()));
  EXPECT_EQ(Check(zip).problem, Problem::kBadEntryRecord);
}

TEST(ZipDirectoryCheckTest, ThousandsOfRecordsTakeAFewReads) {
  std::vector<std::pair<std::string, std::string>> entries;
  // 3000 records of about 65 bytes each make a directory near 190 KB. Needing at most 8 reads
  // shows it is not read record by record.
  for (int i = 0; i < 3000; ++i) entries.push_back({"folder/file" + std::to_string(i) + ".dat", "x"});
  int reads = 0;
  const ZipDirectoryCheck check = Check(StoredZip(entries), &reads);
  EXPECT_TRUE(check.ok());
  EXPECT_EQ(check.entries, 3000u);
  EXPECT_LE(reads, 8) << "the directory is read in large pieces, not record by record";
}

TEST(ZipDirectoryCheckTest, AFailedReadIsNotAUsablePackage) {
  const std::string zip = StoredZip({{"a.txt", "a"}});
  const ZipDirectoryCheck check =
      CheckZipDirectory(zip.size(), [](uint64_t, void*, size_t) { return false; });
  EXPECT_EQ(check.problem, Problem::kUnreadable);
}

}  // namespace
