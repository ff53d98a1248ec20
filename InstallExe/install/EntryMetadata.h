// File attributes and times of an archive entry, derived from its ZIP
// records. Pure functions over the record fields, apart from the one
// local-to-UTC conversion, which needs the system's time-zone rules.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

// Platform file attributes of an entry from the "version made by" field
// (host system in the high byte) and the external attributes. DOS-like hosts
// (0 FAT, 7, 11 NTFS, 14 VFAT) store DOS attribute bits directly; any other
// host stores a Unix mode in the high half: directory from S_IFDIR (bit 30),
// read-only when the owner may not write (bit 23 clear), archive always on.
DWORD EntryAttributes(uint32_t versionMadeBy, uint32_t externalAttributes);

// The calendar fields of an MS-DOS date and time (date in the high 16 bits).
// False when they do not form a valid date and time (month 0, hour 25...).
bool DosDateTimeToSystemTime(uint32_t dosDateTime, SYSTEMTIME* local);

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

// FILETIME (100 ns since 1601 UTC) of a Unix time.
FILETIME UnixTimeToFileTime(int64_t seconds);

// The three times an extracted file gets; a time that is absent (the entry
// carried none usable) is left as the system set it when writing the file.
struct EntryTimes {
  bool hasCreation = false;
  bool hasAccess = false;
  bool hasWrite = false;
  FILETIME creation = {};
  FILETIME access = {};
  FILETIME write = {};
};

// All three times from the DOS date and time, read as local time of that date
// (with the daylight-saving rule in force then) and converted to UTC; then
// each time present in `stamp` replaces its counterpart. An invalid DOS date
// and time gives no times of its own.
EntryTimes ComputeEntryTimes(uint32_t dosDateTime, const ExtendedTimestamp& stamp);
