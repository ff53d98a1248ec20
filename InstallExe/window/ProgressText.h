// The progress page's values and texts (pure). The download fills the bar
// from 2 to 50; the install job then reports whole percentages.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The bar value for a download progress report: received / total * 50, at
// least 2. Nothing (no update) while either count is 0.
std::optional<double> DownloadProgressValue(int64_t total, int64_t received);

// "正在安装，请不要关闭：N%" with the value rounded to a whole number, or
// without a number from 100 on.
std::wstring DownloadProgressText(double value);

// The same for the job's whole percentages.
std::wstring InstallProgressText(int percent);
