/*
 * Checks the helpers that turn ZIP entry header fields into Windows metadata. External attributes
 * are chosen by the host system taken from versionMadeBy, and the packed DOS date-time is decoded
 * into a CalendarTime and validated. The extended-timestamp extra block (tag 0x5455) is parsed out
 * of a raw extra field, and Unix seconds are converted to FILETIME ticks. Local helpers build
 * header values and extra blocks byte by byte, so each table row states its input in readable
 * form.
 */
#include "install/EntryMetadata.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Windows' attribute bits by value (EntryTimes.cpp checks them against the
// platform's names).
constexpr uint32_t kRo = 0x01, kHid = 0x02, kSys = 0x04, kDir = 0x10, kArc = 0x20;

// The host goes in the high byte and the spec version 30 in the low byte, so MadeBy(3) = 0x031E.
uint32_t MadeBy(uint32_t host) { return (host << 8) | 30; }
// The Unix mode sits in the upper 16 bits, so UnixMode(0100644) = 0x81A40000.
uint32_t UnixMode(uint32_t mode) { return mode << 16; }

TEST(EntryMetadataTest, AttributesByHostSystem) {
  // Hosts 0, 7, 11 and 14 take the low DOS byte. Hosts 3 and 19 take the mode: read-only when the
  // owner write bit 0200 is clear, as in 0100466, whose owner digit is 4.
  const struct {
    const char* what;
    uint32_t versionMadeBy;
    uint32_t external;
    uint32_t attributes;
  } kCases[] = {
      {"FAT: archive", MadeBy(0), 0x20, kArc},
      {"FAT: read-only, hidden, system, archive", MadeBy(0), 0x27, kRo | kHid | kSys | kArc},
      {"FAT: directory", MadeBy(0), 0x10, kDir},
      {"FAT: no bits", MadeBy(0), 0x00, 0},
      {"FAT: the Unix half is ignored", MadeBy(0), UnixMode(0040555) | 0x20, kArc},
      {"host 7: DOS bits", MadeBy(7), 0x03, kRo | kHid},
      {"NTFS: DOS bits", MadeBy(11), 0x21, kRo | kArc},
      {"VFAT: DOS bits", MadeBy(14), 0x34, kSys | kDir | kArc},
      {"Unix: regular file 0644", MadeBy(3), UnixMode(0100644), kArc},
      {"Unix: regular file 0444 is read-only", MadeBy(3), UnixMode(0100444), kRo | kArc},
      {"Unix: only the owner's write bit counts", MadeBy(3), UnixMode(0100466), kRo | kArc},
      {"Unix: directory 0755", MadeBy(3), UnixMode(0040755), kDir | kArc},
      {"Unix: DOS bits beside the mode are ignored", MadeBy(3), UnixMode(0100644) | 0x07, kArc},
      {"Unix: no mode at all is read-only", MadeBy(3), 0, kRo | kArc},
      {"OS X (19) reads as Unix", MadeBy(19), UnixMode(0100755), kArc},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(EntryAttributes(c.versionMadeBy, c.external), c.attributes);
  }
}

// The date goes in the high half: year - 1980 in bits 9-15, month in bits 5-8, day in bits 0-4.
// The time holds hour, minute and second / 2. Bad values such as hour 24, month 13 or second 60
// (stored as 30) still fit their fields, so they reach the decoder.
uint32_t Dos(int year, int month, int day, int hour, int minute, int second) {
  uint32_t date = static_cast<uint32_t>(((year - 1980) << 9) | (month << 5) | day);
  uint32_t time = static_cast<uint32_t>((hour << 11) | (minute << 5) | (second / 2));
  return (date << 16) | time;
}

TEST(EntryMetadataTest, DosDateAndTime) {
  // 2107 is the largest year the 7-bit field holds (127). The calendar columns of invalid rows are
  // never checked.
  const struct {
    const char* what;
    uint32_t dos;
    bool valid;
    int year, month, day, hour, minute, second;
  } kCases[] = {
      {"ordinary", Dos(2021, 6, 15, 13, 45, 30), true, 2021, 6, 15, 13, 45, 30},
      {"earliest", Dos(1980, 1, 1, 0, 0, 0), true, 1980, 1, 1, 0, 0, 0},
      {"latest", Dos(2107, 12, 31, 23, 59, 58), true, 2107, 12, 31, 23, 59, 58},
      {"leap day", Dos(2024, 2, 29, 12, 0, 0), true, 2024, 2, 29, 12, 0, 0},
      {"odd seconds are stored halved", Dos(2021, 6, 15, 13, 45, 31), true, 2021, 6, 15, 13, 45, 30},
      {"all zero", 0, false, 0, 0, 0, 0, 0, 0},
      {"month 13", Dos(2021, 13, 1, 0, 0, 0), false, 0, 0, 0, 0, 0, 0},
      {"day 0", Dos(2021, 1, 0, 0, 0, 0), false, 0, 0, 0, 0, 0, 0},
      {"February 29 of a common year", Dos(2023, 2, 29, 0, 0, 0), false, 0, 0, 0, 0, 0, 0},
      {"hour 24", Dos(2021, 1, 1, 24, 0, 0), false, 0, 0, 0, 0, 0, 0},
      {"minute 60", Dos(2021, 1, 1, 0, 60, 0), false, 0, 0, 0, 0, 0, 0},
      {"second 60", Dos(2021, 1, 1, 0, 0, 60), false, 0, 0, 0, 0, 0, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    CalendarTime t;
    // ASSERT ends the whole test at the first wrong validity, because the fields of an unexpected
    // result would mean nothing.
    ASSERT_EQ(DosDateTimeToCalendarTime(c.dos, &t), c.valid);
    if (!c.valid) continue;
    EXPECT_EQ(t.year, c.year);
    EXPECT_EQ(t.month, c.month);
    EXPECT_EQ(t.day, c.day);
    EXPECT_EQ(t.hour, c.hour);
    EXPECT_EQ(t.minute, c.minute);
    EXPECT_EQ(t.second, c.second);
  }
}

// An extra record is a little-endian 2-byte tag, then a little-endian 2-byte data size, then the
// data; Block(0x5455, {}) gives 55 54 00 00.
std::vector<unsigned char> Block(uint16_t tag, const std::vector<unsigned char>& data) {
  std::vector<unsigned char> block;
  block.push_back(static_cast<unsigned char>(tag & 0xFF));
  block.push_back(static_cast<unsigned char>(tag >> 8));
  block.push_back(static_cast<unsigned char>(data.size() & 0xFF));
  block.push_back(static_cast<unsigned char>(data.size() >> 8));
  for (unsigned char byte : data) block.push_back(byte);
  return block;
}

// The unsigned cast keeps negative times in two's complement: -86400 becomes 0xFFFEAE80, written
// as 80 AE FE FF.
std::vector<unsigned char> Le32(int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  return {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8), static_cast<unsigned char>(u >> 16),
          static_cast<unsigned char>(u >> 24)};
}

std::vector<unsigned char> Join(std::initializer_list<std::vector<unsigned char>> parts) {
  std::vector<unsigned char> all;
  for (const auto& p : parts) {
    for (unsigned char byte : p) all.push_back(byte);
  }
  return all;
}

TEST(EntryMetadataTest, ExtendedTimestampField) {
  const int32_t m = 1600000000, a = 1600000100, c = 1500000000;
  // This is a record with another tag and 11 data bytes, which the parser must skip by its length.
  const std::vector<unsigned char> unixExtra = Block(0x7875, {1, 4, 0xE8, 3, 0, 0, 4, 0xE8, 3, 0, 0});
  // Flag bits 1, 2 and 4 announce write, access and creation, and the times follow in that order.
  // A declared size past the field's end, or fewer than 4 header bytes, yields nothing.
  const struct {
    const char* what;
    std::vector<unsigned char> extra;
    bool hasWrite, hasAccess, hasCreation;
    int32_t write, access, creation;
  } kCases[] = {
      {"write only", Block(0x5455, Join({{1}, Le32(m)})), true, false, false, m, 0, 0},
      {"all three, in flag order", Block(0x5455, Join({{7}, Le32(m), Le32(a), Le32(c)})), true, true, true, m, a, c},
      {"access and creation", Block(0x5455, Join({{6}, Le32(a), Le32(c)})), false, true, true, 0, a, c},
      // A central-directory style block: flags announce three, data holds one.
      {"flags beyond the data", Block(0x5455, Join({{7}, Le32(m)})), true, false, false, m, 0, 0},
      {"after another block", Join({unixExtra, Block(0x5455, Join({{3}, Le32(m), Le32(a)}))}), true, true, false, m,
       a, 0},
      {"before 1970", Block(0x5455, Join({{1}, Le32(-86400)})), true, false, false, -86400, 0, 0},
      {"no UT block", unixExtra, false, false, false, 0, 0, 0},
      {"empty UT block", Block(0x5455, {}), false, false, false, 0, 0, 0},
      {"block longer than the field", Join({{0x55, 0x54, 9, 0, 1}, Le32(m)}), false, false, false, 0, 0, 0},
      {"truncated header", {0x55, 0x54, 5}, false, false, false, 0, 0, 0},
      {"empty field", {}, false, false, false, 0, 0, 0},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.what);
    ExtendedTimestamp s = ParseExtendedTimestamp(k.extra.data(), k.extra.size());
    EXPECT_EQ(s.hasWrite, k.hasWrite);
    EXPECT_EQ(s.hasAccess, k.hasAccess);
    EXPECT_EQ(s.hasCreation, k.hasCreation);
    // A value is compared only where its flag is expected; absent times may hold anything.
    if (k.hasWrite) {
      EXPECT_EQ(s.write, k.write);
    }
    if (k.hasAccess) {
      EXPECT_EQ(s.access, k.access);
    }
    if (k.hasCreation) {
      EXPECT_EQ(s.creation, k.creation);
    }
  }
}

TEST(EntryMetadataTest, UnixTimeToFileTimeTicks) {
  // 116444736000000000 is the count of 100-ns ticks from 1601 to 1970, and each second adds
  // 10,000,000, so -86400 s is 864,000,000,000 ticks earlier.
  EXPECT_EQ(UnixTimeToFileTimeTicks(0), 116444736000000000ULL);
  EXPECT_EQ(UnixTimeToFileTimeTicks(1600000000), 116444736000000000ULL + 16000000000000000ULL);
  EXPECT_EQ(UnixTimeToFileTimeTicks(-86400), 116444736000000000ULL - 864000000000ULL);
}

}  // namespace
