// The free space line's second half, read from the drive.
#pragma once

#include <string>

// The bytes free for the calling user on `drive` ("C:"), formatted as above;
// "未知" when the drive's free space cannot be read (no such drive, not
// ready, or a network path whose first two characters are no drive).
std::wstring FormatFreeSpace(const std::wstring& drive);
