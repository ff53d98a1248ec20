/*
 * Maps download byte counts onto the bar's first half and builds the page's status texts, which
 * drop the number from 100 on.
 */
#include "window/ProgressText.h"

#include <cwchar>

namespace {
constexpr wchar_t kProgressPrefix[] = L"正在安装，请不要关闭：";
}

std::optional<double> DownloadProgressValue(int64_t total, int64_t received) {
  if (total == 0 || received == 0) return std::nullopt;
  double value = static_cast<double>(received) / static_cast<double>(total) * 50.0;
  // The floor is 2: received 1 of 1000 gives 0.05, shown as 2, while 500 of 1000 gives 25.
  return value < 2.0 ? 2.0 : value;
}

std::wstring DownloadProgressText(double value) {
  if (value >= 100.0) return kProgressPrefix;
  wchar_t number[32];
  swprintf(number, sizeof(number) / sizeof(number[0]), L"%.0f%%", value);
  return std::wstring(kProgressPrefix) + number;
}

std::wstring InstallProgressText(int percent) {
  if (percent >= 100) return kProgressPrefix;
  return std::wstring(kProgressPrefix) + std::to_wstring(percent) + L"%";
}
