/*
 * Converts entry times to FILETIME values. ComputeEntryTimes starts from the DOS time, turning its
 * local calendar fields into UTC with the system's time-zone rules, and then lets each
 * extended-timestamp time override its slot.
 */
#include "install/EntryTimes.h"

// Splits the 64-bit tick count into FILETIME's two 32-bit halves.
FILETIME UnixTimeToFileTime(int64_t seconds) {
  const uint64_t ticks = UnixTimeToFileTimeTicks(seconds);
  FILETIME time;
  time.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFu);
  time.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  return time;
}

EntryTimes ComputeEntryTimes(uint32_t dosDateTime, const ExtendedTimestamp& stamp) {
  EntryTimes times;
  CalendarTime calendar;
  SYSTEMTIME local = {}, utc;
  FILETIME dosTime;
  // If validation or conversion fails, the DOS field sets no time, and only the extended
  // timestamps, if any, remain.
  if (DosDateTimeToCalendarTime(dosDateTime, &calendar)) {
    local.wYear = static_cast<WORD>(calendar.year);
    local.wMonth = static_cast<WORD>(calendar.month);
    local.wDay = static_cast<WORD>(calendar.day);
    local.wHour = static_cast<WORD>(calendar.hour);
    local.wMinute = static_cast<WORD>(calendar.minute);
    local.wSecond = static_cast<WORD>(calendar.second);
    // With a null zone the current time-zone rules are used, applying the daylight rule of the
    // given date.
    if (TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc) && SystemTimeToFileTime(&utc, &dosTime)) {
      times.hasCreation = times.hasAccess = times.hasWrite = true;
      times.creation = times.access = times.write = dosTime;
    }
  }
  // Extended times are already UTC, so they skip the zone conversion and take precedence over the
  // DOS value.
  if (stamp.hasWrite) {
    times.hasWrite = true;
    times.write = UnixTimeToFileTime(stamp.write);
  }
  if (stamp.hasAccess) {
    times.hasAccess = true;
    times.access = UnixTimeToFileTime(stamp.access);
  }
  if (stamp.hasCreation) {
    times.hasCreation = true;
    times.creation = UnixTimeToFileTime(stamp.creation);
  }
  return times;
}

// The pure rules name the attribute bits by value.
static_assert(kAttributeReadOnly == FILE_ATTRIBUTE_READONLY && kAttributeHidden == FILE_ATTRIBUTE_HIDDEN &&
                  kAttributeSystem == FILE_ATTRIBUTE_SYSTEM && kAttributeDirectory == FILE_ATTRIBUTE_DIRECTORY &&
                  kAttributeArchive == FILE_ATTRIBUTE_ARCHIVE,
              "attribute bits differ from the platform's");
