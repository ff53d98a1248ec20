#include "install/ZipDirectoryCheck.h"

#include <algorithm>
#include <vector>

namespace {

using Problem = ZipDirectoryCheck::Problem;

constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kZip64EndSignature = 0x06064b50;
constexpr uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr uint32_t kCentralSignature = 0x02014b50;
constexpr size_t kEndSize = 22;
constexpr size_t kZip64LocatorSize = 20;
constexpr size_t kZip64EndSize = 56;
constexpr size_t kCentralSize = 46;
constexpr size_t kLocalHeaderSize = 30;
constexpr uint64_t kMaxComment = 0xFFFF;
constexpr size_t kChunk = 64 * 1024;

uint16_t Get16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Get32(const unsigned char* p) { return Get16(p) | (static_cast<uint32_t>(Get16(p + 2)) << 16); }
uint64_t Get64(const unsigned char* p) { return Get32(p) | (static_cast<uint64_t>(Get32(p + 4)) << 32); }

ZipDirectoryCheck Fail(Problem problem) {
  ZipDirectoryCheck check;
  check.problem = problem;
  return check;
}

// Sequential reads over [begin, end) through a 64 KiB window, so walking
// thousands of small records costs a handful of reads.
class DirectoryReader {
 public:
  DirectoryReader(const ZipReadAt& read, uint64_t begin, uint64_t end) : read_(read), position_(begin), end_(end) {}

  uint64_t position() const { return position_; }

  // Points `out` at the next `size` bytes (size <= kChunk) and moves past
  // them; false at the end of the range or when a read fails.
  bool Take(size_t size, const unsigned char** out) {
    if (size > end_ - position_) return false;
    if (position_ < bufferStart_ || position_ + size > bufferStart_ + buffer_.size()) {
      const size_t length = static_cast<size_t>(std::min<uint64_t>(kChunk, end_ - position_));
      buffer_.resize(length);
      if (!read_(position_, buffer_.data(), length)) {
        buffer_.clear();
        failed_ = true;
        return false;
      }
      bufferStart_ = position_;
    }
    *out = buffer_.data() + (position_ - bufferStart_);
    position_ += size;
    return true;
  }

  // Moves past `size` bytes without reading them.
  bool Skip(uint64_t size) {
    if (size > end_ - position_) return false;
    position_ += size;
    return true;
  }

  bool failed() const { return failed_; }

 private:
  const ZipReadAt& read_;
  uint64_t position_;
  const uint64_t end_;
  std::vector<unsigned char> buffer_;
  uint64_t bufferStart_ = 0;
  bool failed_ = false;
};

// Where the directory must end and what the end records declare of it.
struct Directory {
  uint64_t entries = 0;
  uint64_t entriesOnVolume = 0;
  uint64_t size = 0;
  uint64_t offset = 0;
  uint32_t volume = 0;
  uint32_t directoryVolume = 0;
  uint64_t end = 0;  // the first byte after the directory: where the end record(s) begin
};

// Finds the last end record whose comment fits inside the file. The comment
// may hold the signature too, so the search starts at the end.
bool FindEndRecord(uint64_t fileSize, const ZipReadAt& read, uint64_t* position, std::vector<unsigned char>* record,
                   bool* readFailed) {
  const uint64_t tailSize = std::min<uint64_t>(fileSize, kEndSize + kMaxComment);
  std::vector<unsigned char> tail(static_cast<size_t>(tailSize));
  if (!read(fileSize - tailSize, tail.data(), tail.size())) {
    *readFailed = true;
    return false;
  }
  for (size_t at = tail.size() - kEndSize + 1; at-- > 0;) {
    if (Get32(&tail[at]) != kEndSignature) continue;
    if (at + kEndSize + Get16(&tail[at + 20]) > tail.size()) continue;
    *position = fileSize - tailSize + at;
    record->assign(tail.begin() + static_cast<std::ptrdiff_t>(at),
                   tail.begin() + static_cast<std::ptrdiff_t>(at + kEndSize));
    return true;
  }
  return false;
}

}  // namespace

ZipDirectoryCheck CheckZipDirectory(uint64_t fileSize, const ZipReadAt& read) {
  if (fileSize < kEndSize) return Fail(Problem::kNoEndRecord);

  // Step 1: the end record.
  uint64_t endPosition = 0;
  std::vector<unsigned char> end;
  bool readFailed = false;
  if (!FindEndRecord(fileSize, read, &endPosition, &end, &readFailed)) {
    return Fail(readFailed ? Problem::kUnreadable : Problem::kNoEndRecord);
  }
  Directory dir;
  dir.volume = Get16(&end[4]);
  dir.directoryVolume = Get16(&end[6]);
  dir.entriesOnVolume = Get16(&end[8]);
  dir.entries = Get16(&end[10]);
  dir.size = Get32(&end[12]);
  dir.offset = Get32(&end[16]);
  dir.end = endPosition;

  // Step 2: a ZIP64 locator just before it names the ZIP64 end record, whose
  // 64-bit counts and offsets replace the end record's.
  if (endPosition >= kZip64LocatorSize) {
    unsigned char locator[kZip64LocatorSize];
    if (!read(endPosition - kZip64LocatorSize, locator, sizeof locator)) return Fail(Problem::kUnreadable);
    if (Get32(locator) == kZip64LocatorSignature) {
      const uint64_t locatorPosition = endPosition - kZip64LocatorSize;
      const uint64_t recordPosition = Get64(locator + 8);
      if (Get32(locator + 4) != 0 || Get32(locator + 16) > 1) return Fail(Problem::kSpansVolumes);
      if (recordPosition > locatorPosition || locatorPosition - recordPosition < kZip64EndSize) {
        return Fail(Problem::kBadZip64Record);
      }
      unsigned char record[kZip64EndSize];
      if (!read(recordPosition, record, sizeof record)) return Fail(Problem::kUnreadable);
      // The record's size field counts what follows its first 12 bytes.
      const uint64_t recordSize = Get64(record + 4);
      if (Get32(record) != kZip64EndSignature || recordSize < kZip64EndSize - 12 ||
          recordSize > locatorPosition - recordPosition - 12) {
        return Fail(Problem::kBadZip64Record);
      }
      dir.volume = Get32(record + 16);
      dir.directoryVolume = Get32(record + 20);
      dir.entriesOnVolume = Get64(record + 24);
      dir.entries = Get64(record + 32);
      dir.size = Get64(record + 40);
      dir.offset = Get64(record + 48);
      dir.end = recordPosition;
    }
  }

  // Step 3: the declared directory must be this file's, end where the end
  // records begin, and have room for every declared entry.
  if (dir.volume != 0 || dir.directoryVolume != 0 || dir.entriesOnVolume != dir.entries) {
    return Fail(Problem::kSpansVolumes);
  }
  if (dir.offset > dir.end || dir.size != dir.end - dir.offset) return Fail(Problem::kDirectoryOutside);
  if (dir.entries == 0) return Fail(Problem::kNoEntries);
  if (dir.entries > dir.size / kCentralSize) return Fail(Problem::kTooManyEntries);

  // Step 4: every central record in turn, each pointing at a local header
  // that lies before the directory; together they fill it exactly.
  DirectoryReader reader(read, dir.offset, dir.end);
  for (uint64_t i = 0; i < dir.entries; ++i) {
    const unsigned char* record = nullptr;
    if (!reader.Take(kCentralSize, &record)) {
      return Fail(reader.failed() ? Problem::kUnreadable : Problem::kBadEntryRecord);
    }
    if (Get32(record) != kCentralSignature) return Fail(Problem::kBadEntryRecord);
    const uint32_t localOffset = Get32(record + 42);
    // 0xFFFFFFFF: the offset lives in the record's ZIP64 extra field.
    if (localOffset != 0xFFFFFFFFu && static_cast<uint64_t>(localOffset) + kLocalHeaderSize > dir.offset) {
      return Fail(Problem::kBadEntryRecord);
    }
    const uint64_t variable = static_cast<uint64_t>(Get16(record + 28)) + Get16(record + 30) + Get16(record + 32);
    if (!reader.Skip(variable)) return Fail(Problem::kBadEntryRecord);
  }
  if (reader.position() != dir.end) return Fail(Problem::kBadEntryRecord);

  ZipDirectoryCheck check;
  check.entries = dir.entries;
  return check;
}

const char* ZipDirectoryProblemText(ZipDirectoryCheck::Problem problem) {
  switch (problem) {
    case Problem::kNone: return "usable";
    case Problem::kNoEndRecord: return "no end record";
    case Problem::kSpansVolumes: return "spans volumes";
    case Problem::kBadZip64Record: return "bad ZIP64 end record";
    case Problem::kDirectoryOutside: return "central directory outside its place";
    case Problem::kNoEntries: return "no entries";
    case Problem::kTooManyEntries: return "more entries than the directory holds";
    case Problem::kBadEntryRecord: return "damaged central record";
    case Problem::kUnreadable: return "unreadable";
  }
  return "unknown";
}
