// The three times an extracted file gets, from its entry's DOS time (local
// time, converted with the system's time-zone rules) and its extended
// timestamp.
#pragma once

#include <windows.h>

#include <cstdint>

#include "install/EntryMetadata.h"

// FILETIME (100 ns since 1601 UTC) of a Unix time.
FILETIME UnixTimeToFileTime(int64_t seconds);

// A time that is absent (the entry carried none usable) is left as the system
// set it when writing the file.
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
