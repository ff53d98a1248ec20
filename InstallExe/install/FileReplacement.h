// Moving a file of an earlier installation out of the way when it cannot be
// overwritten, typically because it is the image of a running program:
// Windows refuses to open such a file for writing or to delete it, but lets
// it be renamed. The old file goes to a ".del" name and is deleted at the
// next reboot.
#pragma once

#include <cstdint>
#include <string>

// "%f" text (six decimals, e.g. "1.382910") of a number drawn uniformly from
// [1.0, 2.0) by a Mersenne Twister freshly seeded from the system's random
// device on each call.
std::string RandomNumberText();

// folder + randomText + decimal index + ".del":
// ("C:\\x\\", L"1.382910", 4) -> "C:\\x\\1.3829104.del".
std::wstring AsideFileName(const std::wstring& folder, const std::wstring& randomText, uint64_t index);

// Moves the file at `target` aside: renames it within `installDir` to an
// AsideFileName, then moves that into `tempFolder` under a second, freshly
// drawn AsideFileName, and schedules whichever of the two it ended up under
// for deletion at the next reboot (the move to the temporary folder fails
// when that folder is on another volume). Folders are never moved. Returns
// the path the old file now has, or "" when nothing was moved.
std::wstring MoveFileAside(const std::wstring& target, const std::wstring& installDir, const std::wstring& tempFolder,
                           uint64_t index);
