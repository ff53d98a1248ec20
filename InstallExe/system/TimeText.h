// Local time stamps as text, to the millisecond.
#pragma once

#include <windows.h>

#include <string>

// "YYYY-MM-DD hh:mm:ss mmm" of a calendar time, for example
// "2024-05-01 09:03:07 045": two digits for month to second, three for the
// milliseconds, the year as it is.
std::string FormatTimestamp(const SYSTEMTIME& time);

// The current local time (system time zone and daylight saving) formatted by
// FormatTimestamp.
std::string TimestampText();
