// File attributes and times of an archive entry, derived from its ZIP
// records: pure functions over the record fields. The conversion of a DOS
// time from local time to UTC needs the system's time-zone rules and lives
// with the file writing (EntryTimes.h).
#pragma once

#include <cstddef>
#include <cstdint>

// Windows file attribute bits, by their documented values, so that the rules
// stay free of the platform headers.
constexpr uint32_t kAttributeReadOnly = 0x01;
constexpr uint32_t kAttributeHidden = 0x02;
constexpr uint32_t kAttributeSystem = 0x04;
constexpr uint32_t kAttributeDirectory = 0x10;
constexpr uint32_t kAttributeArchive = 0x20;

// Platform file attributes of an entry from the "version made by" field
// (host system in the high byte) and the external attributes. DOS-like hosts
// (0 FAT, 7, 11 NTFS, 14 VFAT) store DOS attribute bits directly; any other
// host stores a Unix mode in the high half: directory from S_IFDIR (bit 30),
// read-only when the owner may not write (bit 23 clear), archive always on.
uint32_t EntryAttributes(uint32_t versionMadeBy, uint32_t externalAttributes);

// A date and time by its calendar fields (month and day from 1).
struct CalendarTime {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// The calendar fields of an MS-DOS date and time (date in the high 16 bits).
// False when they do not form a valid date and time (month 0, hour 25...).
bool DosDateTimeToCalendarTime(uint32_t dosDateTime, CalendarTime* local);

// The Unix times an extended-timestamp ("UT", tag 0x5455) extra field holds.
struct ExtendedTimestamp {
  bool hasWrite = false;
  bool hasAccess = false;
  bool hasCreation = false;
  int32_t write = 0;
  int32_t access = 0;
  int32_t creation = 0;
};

// Finds the "UT" block in an extra field and reads the times its flags byte
// announces (bit 0 last write, bit 1 last access, bit 2 creation, in that
// order, four bytes each, seconds since 1970 UTC). A time the block is too
// short to hold is absent; a malformed extra field yields no times.
ExtendedTimestamp ParseExtendedTimestamp(const unsigned char* extra, size_t size);

// File-time ticks (100 ns since 1601-01-01 UTC) of a Unix time.
uint64_t UnixTimeToFileTimeTicks(int64_t seconds);
