/*
 * Decodes entry metadata from raw ZIP fields by bit arithmetic alone. EntryAttributes maps the
 * host's attribute encoding onto Windows attribute bits, and DosDateTimeToCalendarTime unpacks and
 * validates the packed DOS date and time. ParseExtendedTimestamp walks the extra field's tagged
 * blocks to the first "UT" block, and UnixTimeToFileTimeTicks rebases seconds onto the file-time
 * epoch. No time-zone rules are used here; EntryTimes applies them.
 */
#include "install/EntryMetadata.h"

namespace {

constexpr uint16_t kExtendedTimestampTag = 0x5455;  // "UT"

bool IsDosLikeHost(uint32_t host) { return host == 0 || host == 7 || host == 11 || host == 14; }

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // month must be 1 to 12; DosDateTimeToCalendarTime checks this before calling.
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// ZIP fields are little-endian; assembling them byte by byte works for any alignment and host byte
// order.
uint16_t ReadLe16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

int32_t ReadLe32(const unsigned char* p) {
  uint32_t v = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
               (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
  // The timestamp fields are signed, so a value with the top bit set is a time before 1970.
  return static_cast<int32_t>(v);
}

}  // namespace

uint32_t EntryAttributes(uint32_t versionMadeBy, uint32_t externalAttributes) {
  bool readOnly = false, hidden = false, system = false, directory = false, archive = false;
  // The host is the high byte of "version made by": 0x0314 gives host 3, which takes the Unix
  // branch.
  if (IsDosLikeHost((versionMadeBy >> 8) & 0xFF)) {
    readOnly = (externalAttributes & 0x01) != 0;
    hidden = (externalAttributes & 0x02) != 0;
    system = (externalAttributes & 0x04) != 0;
    directory = (externalAttributes & 0x10) != 0;
    archive = (externalAttributes & 0x20) != 0;
  } else {
    // The Unix mode sits in the high 16 bits: S_IFDIR (octal 0040000) lands on bit 30, and
    // owner-write (octal 0200) on bit 23.
    directory = (externalAttributes & (1u << 30)) != 0;
    readOnly = (externalAttributes & (1u << 23)) == 0;
    archive = true;
  }
  uint32_t attributes = 0;
  if (directory) attributes |= kAttributeDirectory;
  if (archive) attributes |= kAttributeArchive;
  if (readOnly) attributes |= kAttributeReadOnly;
  if (hidden) attributes |= kAttributeHidden;
  if (system) attributes |= kAttributeSystem;
  return attributes;
}

bool DosDateTimeToCalendarTime(uint32_t dosDateTime, CalendarTime* local) {
  uint32_t date = dosDateTime >> 16;
  uint32_t time = dosDateTime & 0xFFFF;
  // The year field has seven bits, so years run from 1980 to 2107 and need no range check.
  int year = static_cast<int>(1980 + (date >> 9));
  int month = static_cast<int>((date >> 5) & 0x0F);
  int day = static_cast<int>(date & 0x1F);
  int hour = static_cast<int>(time >> 11);
  int minute = static_cast<int>((time >> 5) & 0x3F);
  // Seconds are stored halved, so only even seconds occur. Example: time 0x7BBF gives hour 15,
  // minute 29 and a stored 31, which becomes 62 and is rejected below.
  int second = static_cast<int>((time & 0x1F) * 2);
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 || minute > 59 ||
      second > 59) {
    return false;
  }
  *local = CalendarTime{year, month, day, hour, minute, second};
  return true;
}

ExtendedTimestamp ParseExtendedTimestamp(const unsigned char* extra, size_t size) {
  ExtendedTimestamp stamp;
  size_t pos = 0;
  // Blocks are: tag (2 bytes), data size (2 bytes), data.
  while (extra != nullptr && pos + 4 <= size) {
    uint16_t tag = ReadLe16(extra + pos);
    size_t length = ReadLe16(extra + pos + 2);
    const unsigned char* data = extra + pos + 4;
    if (length > size - pos - 4) break;  // a block running past the field: malformed
    // Only the first UT block counts, and it is returned even when its flags announce nothing
    // readable.
    if (tag == kExtendedTimestampTag && length >= 1) {
      unsigned flags = data[0];
      size_t at = 1;
      struct {
        unsigned bit;
        bool* has;
        int32_t* value;
      } const fields[] = {{1u, &stamp.hasWrite, &stamp.write},
                          {2u, &stamp.hasAccess, &stamp.access},
                          {4u, &stamp.hasCreation, &stamp.creation}};
      for (const auto& field : fields) {
        if (!(flags & field.bit)) continue;
        // Times are packed in flag order, so once one is cut short none after it can be read.
        // Example: flags 0x07 with length 5 yields only the write time.
        if (at + 4 > length) break;
        *field.has = true;
        *field.value = ReadLe32(data + at);
        at += 4;
      }
      return stamp;
    }
    // Unknown blocks are skipped by their stated length; a zero-length block still advances by 4.
    pos += 4 + length;
  }
  return stamp;
}

// Example: seconds 0 gives 116,444,736,000,000,000 ticks.
uint64_t UnixTimeToFileTimeTicks(int64_t seconds) {
  // 11644473600 s lie between 1601-01-01 and 1970-01-01.
  return static_cast<uint64_t>(seconds + 11644473600LL) * 10000000ULL;
}
