/*
 * Checks timestamp text in a fixed form: year-month-day, hours:minutes:seconds and three
 * millisecond digits, every field zero-padded. Time fills a SYSTEMTIME with the weekday left 0.
 * Ticks turns a SYSTEMTIME into a single 64-bit FILETIME count, so calendar times compare as
 * integers. The second test uses both to check that TimestampText falls between two readings of
 * the local clock.
 */
#include "system/TimeText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

SYSTEMTIME Time(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second, WORD ms) {
  SYSTEMTIME t = {};
  t.wYear = year;
  t.wMonth = month;
  t.wDay = day;
  t.wHour = hour;
  t.wMinute = minute;
  t.wSecond = second;
  t.wMilliseconds = ms;
  return t;
}

ULONGLONG Ticks(const SYSTEMTIME& t) {
  FILETIME f;
  // Returns 0 for fields that SystemTimeToFileTime rejects, and the caller reads 0 as an invalid
  // time.
  if (!SystemTimeToFileTime(&t, &f)) return 0;
  return (static_cast<ULONGLONG>(f.dwHighDateTime) << 32) | f.dwLowDateTime;
}

TEST(TimeTextTest, FormatPadsEveryField) {
  const struct {
    SYSTEMTIME time;
    const char* text;
  } kCases[] = {
      {Time(2024, 5, 1, 9, 3, 7, 45), "2024-05-01 09:03:07 045"},
      {Time(2024, 1, 2, 0, 0, 0, 0), "2024-01-02 00:00:00 000"},
      {Time(1999, 12, 31, 23, 59, 59, 999), "1999-12-31 23:59:59 999"},
      {Time(2030, 10, 10, 10, 10, 10, 5), "2030-10-10 10:10:10 005"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatTimestamp(c.time), c.text);
  }
}

// The text names the local time at which it was made: it falls between two
// readings of the local clock taken around it.
TEST(TimeTextTest, TimestampIsTheCurrentLocalTime) {
  SYSTEMTIME before, after;
  GetLocalTime(&before);
  const std::string text = TimestampText();
  GetLocalTime(&after);

  // 10 characters for the date, 1 space, 8 for the time, 1 space and 3 for milliseconds make 23.
  ASSERT_EQ(text.size(), 23u) << text;
  int y, mo, d, h, mi, s, ms;
  // tail catches anything after the milliseconds, so a match count of 7 means nothing followed
  // them.
  char tail;
  ASSERT_EQ(std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d %3d%c", &y, &mo, &d, &h, &mi, &s, &ms, &tail), 7)
      << text;
  for (size_t at : {4u, 7u}) EXPECT_EQ(text[at], '-') << text;
  for (size_t at : {10u, 19u}) EXPECT_EQ(text[at], ' ') << text;
  for (size_t at : {13u, 16u}) EXPECT_EQ(text[at], ':') << text;

  ULONGLONG stamp = Ticks(Time(static_cast<WORD>(y), static_cast<WORD>(mo), static_cast<WORD>(d),
                               static_cast<WORD>(h), static_cast<WORD>(mi), static_cast<WORD>(s),
                               static_cast<WORD>(ms)));
  ASSERT_NE(stamp, 0u) << "not a valid calendar time: " << text;
  EXPECT_LE(Ticks(before), stamp) << text;
  EXPECT_LE(stamp, Ticks(after)) << text;
}

}  // namespace
