/*
 * Tests BufferedZipFile, a file layer that minizip reads archives through, against a 300,000-byte
 * pattern file that the fixture writes into a scoped temporary folder. One test walks a table of
 * seeks and reads and checks positions, returned counts and bytes against the pattern. Another
 * counts system reads through the optional counter pointer to show that the reads are buffered. A
 * third checks which other opens are allowed or refused while the file is held, and the last gives
 * the filled function table to unzOpen2_64 to check that a file it cannot use is closed.
 */
#include "install/BufferedZipFile.h"

#include <gtest/gtest.h>

#include <unzip.h>

#include <string>

#include "support/ScopedTempFolder.h"

namespace {

// 300,000 bytes that differ from their neighbours and from the same offset
// in any other 64 KiB window.
std::string Pattern() {
  std::string bytes(300000, '\0');
  // Byte 0 is 0, while byte 65536 is (458752 + 13 + 261) & 0xFF = 18, so a read served from the
  // wrong window shows up as wrong bytes.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7 + i / 65536 * 13 + i / 251) & 0xFF);
  return bytes;
}

class BufferedZipFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // The pattern is kept in memory so that every read can be compared against the bytes that
    // should be at that offset.
    pattern_ = Pattern();
    path_ = box_.path() + L"pattern.bin";
    ASSERT_TRUE(ScopedTempFolder::Write(path_, pattern_));
  }

  ScopedTempFolder box_;
  std::string pattern_;
  std::wstring path_;
};

TEST_F(BufferedZipFileTest, SeeksAndReadsGiveTheFileBytes) {
  // This must equal the length that Pattern() produces.
  const uint64_t size = 300000;
  // Rows run in order, and SEEK_CUR rows depend on where the previous row left off: "relative
  // forward" starts at 10 + 50 = 60, so the seek lands on 60 + 1000 = 1060.
  const struct {
    const char* what;
    int origin;
    int64_t offset;
    uint32_t length;
    uint64_t position;  // after the seek
    uint32_t got;
  } kSteps[] = {
      {"start", ZLIB_FILEFUNC_SEEK_SET, 0, 100, 0, 100},
      {"continues", ZLIB_FILEFUNC_SEEK_CUR, 0, 100, 100, 100},
      {"across the first buffer's end", ZLIB_FILEFUNC_SEEK_SET, 65500, 100, 65500, 100},
      {"back inside the first buffer", ZLIB_FILEFUNC_SEEK_SET, 10, 50, 10, 50},
      {"relative forward", ZLIB_FILEFUNC_SEEK_CUR, 1000, 10, 1060, 10},
      {"larger than the buffer goes straight", ZLIB_FILEFUNC_SEEK_SET, 5, 150000, 5, 150000},
      {"end-of-file relative", ZLIB_FILEFUNC_SEEK_END, 0, 10, size, 0},
      {"the last bytes", ZLIB_FILEFUNC_SEEK_SET, size - 22, 22, size - 22, 22},
      {"short at the end", ZLIB_FILEFUNC_SEEK_SET, size - 5, 100, size - 5, 5},
      {"past the end", ZLIB_FILEFUNC_SEEK_SET, size + 10, 4, size + 10, 0},
      {"zero bytes", ZLIB_FILEFUNC_SEEK_SET, 7, 0, 7, 0},
  };
  BufferedZipFile file(path_.c_str());
  ASSERT_TRUE(file.IsOpen());
  EXPECT_EQ(file.Size(), size);
  for (const auto& s : kSteps) {
    SCOPED_TRACE(s.what);
    ASSERT_EQ(file.Seek(static_cast<uint64_t>(s.offset), s.origin), 0);
    ASSERT_EQ(file.Tell(), s.position);
    std::string got(s.length, '\0');
    ASSERT_EQ(file.Read(&got[0], s.length), s.got);
    // The start is clamped to size because substr throws for a start past the end; for the row
    // past the end, got is 0 and both sides are empty.
    EXPECT_EQ(got.substr(0, s.got), pattern_.substr(s.position < size ? s.position : size, s.got));
    EXPECT_EQ(file.Tell(), s.position + s.got);
  }
  // An origin outside the three minizip constants gives -1, and the test expects that neither this
  // nor any step above marks the file as failed.
  EXPECT_EQ(file.Seek(0, 99), -1);
  EXPECT_FALSE(file.Failed());
}

TEST_F(BufferedZipFileTest, SmallReadsCostOneSystemReadPerBuffer) {
  uint64_t reads = 0;
  {
    // Passing &reads makes the file add each system read to this counter.
    BufferedZipFile file(path_.c_str(), &reads);
    std::string all;
    char c;
    while (file.Read(&c, 1) == 1) all += c;
    EXPECT_EQ(all, pattern_);
  }
  // This is rounded-up division, so a final partial buffer counts as one read, and the failing
  // Read at end of file is expected to cost nothing extra.
  EXPECT_EQ(reads, (300000 + BufferedZipFile::kBufferSize - 1) / BufferedZipFile::kBufferSize);

  // minizip looks for the end record backwards from the end in 1 KiB steps.
  reads = 0;
  {
    BufferedZipFile file(path_.c_str(), &reads);
    // There are 60 steps backwards over the last 61,440 bytes, and only one system read is
    // expected, so the first fill near the end must already hold all the lower offsets visited
    // later.
    for (uint64_t back = 1024; back <= 60 * 1024; back += 1024) {
      char block[1024];
      file.Seek(300000 - back, ZLIB_FILEFUNC_SEEK_SET);
      ASSERT_EQ(file.Read(block, sizeof block), sizeof block);
      ASSERT_EQ(std::string(block, sizeof block), pattern_.substr(300000 - back, sizeof block));
    }
  }
  EXPECT_EQ(reads, 1u);
}

TEST_F(BufferedZipFileTest, OpensExistingFilesForSharedReadingOnly) {
  // A missing file is not created; the open simply fails.
  EXPECT_FALSE(BufferedZipFile((box_.path() + L"missing.zip").c_str()).IsOpen());

  // Someone writing the file: opening it for reading only with read sharing
  // must not succeed beside a writer.
  HANDLE writer = CreateFileW(path_.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  // This open fails beside an existing writer, which shows that it does not grant write sharing.
  EXPECT_FALSE(BufferedZipFile(path_.c_str()).IsOpen());
  CloseHandle(writer);

  // While open, others may read but not write or delete it.
  BufferedZipFile file(path_.c_str());
  ASSERT_TRUE(file.IsOpen());
  // A second reader that denies writers can still open the file, so our handle must hold read
  // access only.
  HANDLE reader = CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(reader, INVALID_HANDLE_VALUE);
  CloseHandle(reader);
  // The delete fails because our open does not grant delete sharing.
  EXPECT_FALSE(DeleteFileW(path_.c_str()));
}

TEST_F(BufferedZipFileTest, MinizipClosesWhatItCouldNotUse) {
  zlib_filefunc64_def functions;
  uint64_t reads = 0;
  BufferedZipFile::Source source;
  source.systemReads = &reads;
  // The callbacks use source, so source must outlive every use of functions.
  BufferedZipFile::FillFileFunctions(&functions, &source);
  // Not a ZIP file: minizip opens it, finds no end record, and closes it.
  EXPECT_EQ(unzOpen2_64(path_.c_str(), &functions), nullptr);
  // A nonzero count shows that minizip went through our layer rather than its own.
  EXPECT_GT(reads, 0u);
  // The delete succeeds only if the handle that minizip opened has already been closed.
  EXPECT_TRUE(DeleteFileW(path_.c_str()));
  EXPECT_EQ(unzOpen2_64((box_.path() + L"missing.zip").c_str(), &functions), nullptr);
}

}  // namespace
