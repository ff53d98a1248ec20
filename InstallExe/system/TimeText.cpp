#include "system/TimeText.h"

#include <cstdio>

std::string FormatTimestamp(const SYSTEMTIME& time) {
  char text[64];
  std::snprintf(text, sizeof(text), "%d-%02d-%02d %02d:%02d:%02d %03d", time.wYear, time.wMonth, time.wDay,
                time.wHour, time.wMinute, time.wSecond, time.wMilliseconds);
  return text;
}

std::string TimestampText() {
  SYSTEMTIME utc;
  GetSystemTime(&utc);
  // The zone's rules for that date, not merely today's bias, decide the
  // daylight-saving offset.
  SYSTEMTIME local;
  if (!SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) GetLocalTime(&local);
  return FormatTimestamp(local);
}
