#include "install/FileReplacement.h"

#include <windows.h>

#include <cstdio>
#include <random>

#include "install/EntryName.h"
#include "system/FileUtil.h"
#include "system/TextConvert.h"

std::string RandomNumberText() {
  std::random_device device;
  std::mt19937 generator(device());
  std::uniform_real_distribution<double> distribution(1.0, 2.0);
  char text[32];
  std::snprintf(text, sizeof text, "%f", distribution(generator));
  return text;
}

std::wstring AsideFileName(const std::wstring& folder, const std::wstring& randomText, uint64_t index) {
  return folder + randomText + std::to_wstring(index) + L".del";
}

std::wstring MoveFileAside(const std::wstring& target, const std::wstring& installDir, const std::wstring& tempFolder,
                           uint64_t index) {
  std::wstring source = StripTrailingSeparators(target);
  DWORD attributes = GetFileAttributesW(source.c_str());
  // Only a file can be what blocked the extraction of a file; a folder in its
  // place may hold anything, and is left alone.
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return std::wstring();

  // A rename within the same folder: allowed even for a running program's image.
  std::wstring besideTarget = AsideFileName(installDir, Utf8ToWide(RandomNumberText()), index);
  if (!MoveFileExW(source.c_str(), besideTarget.c_str(), MOVEFILE_COPY_ALLOWED)) return std::wstring();

  // No copying: a temporary folder on another volume would take a copy of
  // the whole file, and the original could still not be deleted while its
  // program runs. The file then waits beside the target instead.
  std::wstring inTemp = AsideFileName(tempFolder, Utf8ToWide(RandomNumberText()), index);
  std::wstring where = MoveFileExW(besideTarget.c_str(), inTemp.c_str(), 0) ? inTemp : besideTarget;
  MoveFileExW(where.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
  return where;
}
