/*
 * Builds the location page's byte-size and space text.
 */
#include "window/LocationText.h"

#include <cwchar>

std::wstring FormatByteSize(uint64_t bytes) {
  const double x = static_cast<double>(bytes);
  const double k = 1.0 / 1024.0;
  double scaled;
  const wchar_t* unit;
  // The bounds are exclusive: exactly 1073741824 bytes shows "1024.00 MB", and exactly 1048576
  // shows "1024.00 KB".
  if (bytes >= (uint64_t{1} << 32) || bytes > 1073741824u) {
    scaled = x * k * k * k;
    unit = L"GB";
  } else if (bytes > 1048576u) {
    scaled = x * k * k;
    unit = L"MB";
  } else if (bytes > 1024u) {
    scaled = x * k;
    unit = L"KB";
  } else {
    scaled = x;
    unit = L"B";
  }
  // Printed from the single-precision value, as the page always has.
  const float shown = static_cast<float>(scaled);
  wchar_t text[64];
  // The buffer size is given in characters. Even 2^64 bytes prints as about "17179869184.00 GB",
  // which fits well within 64 characters.
  swprintf(text, sizeof(text) / sizeof(text[0]), L"%.2f %ls", static_cast<double>(shown), unit);
  return text;
}

std::wstring SpaceLine(const std::wstring& required, const std::wstring& free) {
  return L"所需空间：" + required + L" 可用空间：" + free;
}
