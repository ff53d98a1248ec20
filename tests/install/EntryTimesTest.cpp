/*
 * Tests how parsed ZIP times become Windows FILETIMEs. UnixTimeToFileTime is checked against the
 * epoch offset and against a Win32 calendar conversion. ComputeEntryTimes is expected to start all
 * three times from a valid DOS time and let each present extended time replace only its own.
 */
#include "install/EntryTimes.h"

#include <gtest/gtest.h>

namespace {

// This is the same date-time packer as in EntryMetadataTest.
uint32_t Dos(int year, int month, int day, int hour, int minute, int second) {
  uint32_t date = static_cast<uint32_t>(((year - 1980) << 9) | (month << 5) | day);
  uint32_t time = static_cast<uint32_t>((hour << 11) | (minute << 5) | (second / 2));
  return (date << 16) | time;
}

// Joins the two halves into a single count of 100-ns ticks.
uint64_t Ticks(const FILETIME& t) { return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime; }

TEST(EntryTimesTest, UnixTimeToFileTime) {
  EXPECT_EQ(Ticks(UnixTimeToFileTime(0)), 116444736000000000ULL);
  EXPECT_EQ(Ticks(UnixTimeToFileTime(-86400)), 116444736000000000ULL - 864000000000ULL);
  // The Win32 conversion agrees on a calendar date.
  SYSTEMTIME st = {};
  const FILETIME ft = UnixTimeToFileTime(1600000000);
  ASSERT_TRUE(FileTimeToSystemTime(&ft, &st));
  EXPECT_EQ(st.wYear, 2020);
  EXPECT_EQ(st.wMonth, 9);
  EXPECT_EQ(st.wDay, 13);
  EXPECT_EQ(st.wHour, 12);
  EXPECT_EQ(st.wMinute, 26);
  EXPECT_EQ(st.wSecond, 40);
}

TEST(EntryTimesTest, ExtendedTimesReplaceTheDosTime) {
  const uint32_t dos = Dos(2021, 6, 15, 13, 45, 30);
  ExtendedTimestamp none;
  EntryTimes fromDos = ComputeEntryTimes(dos, none);
  ASSERT_TRUE(fromDos.hasCreation && fromDos.hasAccess && fromDos.hasWrite);
  // With no extended times, creation, access and write all take the DOS value.
  EXPECT_EQ(Ticks(fromDos.creation), Ticks(fromDos.write));
  EXPECT_EQ(Ticks(fromDos.access), Ticks(fromDos.write));
  // The local time of that date, whatever the zone, converts back to itself.
  SYSTEMTIME utc, local;
  FileTimeToSystemTime(&fromDos.write, &utc);
  // The DOS time is stored as local wall-clock time, so converting back into the machine's zone
  // (nullptr means the current zone) must give 13:45:30 in whatever zone the test runs.
  SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local);
  EXPECT_EQ(local.wYear, 2021);
  EXPECT_EQ(local.wHour, 13);
  EXPECT_EQ(local.wMinute, 45);
  EXPECT_EQ(local.wSecond, 30);

  ExtendedTimestamp access;
  access.hasAccess = true;
  access.access = 1600000000;
  // Only the access time is replaced; write and creation keep the DOS value.
  EntryTimes mixed = ComputeEntryTimes(dos, access);
  EXPECT_EQ(Ticks(mixed.write), Ticks(fromDos.write));
  EXPECT_EQ(Ticks(mixed.creation), Ticks(fromDos.write));
  EXPECT_EQ(Ticks(mixed.access), Ticks(UnixTimeToFileTime(1600000000)));

  // Without a valid DOS time only the extended times are there.
  ExtendedTimestamp write;
  write.hasWrite = true;
  write.write = 1600000000;
  // A DOS value of 0 is invalid, so only the times that the extended block supplies are present.
  EntryTimes onlyWrite = ComputeEntryTimes(0, write);
  EXPECT_TRUE(onlyWrite.hasWrite);
  EXPECT_FALSE(onlyWrite.hasAccess);
  EXPECT_FALSE(onlyWrite.hasCreation);
  EXPECT_FALSE(ComputeEntryTimes(0, none).hasWrite);
}

}  // namespace
