/*
 * Turns a drive's free space into the text the location page shows.
 */
#include "window/FreeSpace.h"

#include <windows.h>

#include "window/LocationText.h"

std::wstring FormatFreeSpace(const std::wstring& drive) {
  ULARGE_INTEGER available = {};
  // Only the exact "X:" form is queried; anything else reads as unknown.
  if (drive.size() != 2 || drive[1] != L':' || !GetDiskFreeSpaceExW(drive.c_str(), &available, nullptr, nullptr))
    return L"未知";
  return FormatByteSize(available.QuadPart);
}
