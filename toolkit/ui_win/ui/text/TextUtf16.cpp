/*
 * Converts between UTF-8 and UTF-16 with the Win32 code-page calls, each in two passes: the first
 * measures the output, the second fills a string of exactly that size.
 */
#include "ui/text/TextUtf16.h"

#include <windows.h>

namespace ui {

std::wstring Utf8ToUtf16(std::string_view text) {
  if (text.empty()) return std::wstring();
  // With a null buffer the call only returns the number of units needed; zero or less means the
  // input could not be converted, and an empty string is returned.
  int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (n <= 0) return std::wstring();
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
  return out;
}

std::string Utf16ToUtf8(std::wstring_view text) {
  if (text.empty()) return std::string();
  int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  if (n <= 0) return std::string();
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

}  // namespace ui
