#include "system/TextConvert.h"

#include <windows.h>

#include <climits>
#include <cstring>

namespace {

constexpr wchar_t kReplacementCharacter = 0xFFFD;

// The Win32 conversion functions count in int; anything larger is refused
// rather than truncated.
constexpr size_t kMaxConvertible = INT_MAX / 2 - 1;

// Converts `count` bytes of `codePage` text, failing on any invalid byte
// sequence instead of letting the system substitute or drop it.
bool ConvertStrict(unsigned codePage, const char* bytes, int count, std::wstring& out) {
  int needed = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes, count, nullptr, 0);
  if (needed <= 0) return false;
  std::wstring converted(static_cast<size_t>(needed), L'\0');
  if (MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes, count, &converted[0], needed) != needed)
    return false;
  out += converted;
  return true;
}

// Slow path for text that holds invalid sequences: one character at a time,
// each invalid byte replaced on its own.
std::wstring ConvertWithReplacement(unsigned codePage, const char* bytes, size_t count) {
  std::wstring out;
  out.reserve(count);
  size_t i = 0;
  while (i < count) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte < 0x80) {
      out += static_cast<wchar_t>(byte);
      ++i;
    } else if (IsDBCSLeadByteEx(codePage, byte) && i + 1 < count && ConvertStrict(codePage, bytes + i, 2, out)) {
      i += 2;
    } else if (!IsDBCSLeadByteEx(codePage, byte) && ConvertStrict(codePage, bytes + i, 1, out)) {
      ++i;  // a valid single byte above 0x7F (in 936, 0x80 is the euro sign)
    } else {
      out += kReplacementCharacter;
      ++i;
    }
  }
  return out;
}

// The ANSI code pages have no character outside the Basic Multilingual Plane. A
// surrogate pair is one character and becomes one '?', as does an unpaired
// surrogate, whatever the system's own conversion would make of them.
std::wstring OneMarkPerSupplementaryCharacter(std::wstring text) {
  auto isHigh = [](wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; };
  auto isLow = [](wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; };
  size_t out = 0;
  for (size_t i = 0; i < text.size(); ++i, ++out) {
    wchar_t c = text[i];
    if (isHigh(c) && i + 1 < text.size() && isLow(text[i + 1])) ++i;
    text[out] = (isHigh(c) || isLow(c)) ? L'?' : c;
  }
  text.resize(out);
  return text;
}

}  // namespace

std::wstring Utf8ToWide(const std::string& text) {
  const size_t length = std::strlen(text.c_str());
  if (length == 0 || length > kMaxConvertible) return std::wstring();
  const int count = static_cast<int>(length);
  int needed = MultiByteToWideChar(CP_UTF8, 0, text.data(), count, nullptr, 0);
  if (needed <= 0) return std::wstring();
  std::wstring wide(static_cast<size_t>(needed), L'\0');
  int written = MultiByteToWideChar(CP_UTF8, 0, text.data(), count, &wide[0], needed);
  if (written <= 0) return std::wstring();
  wide.resize(static_cast<size_t>(written));
  return wide;
}

unsigned SystemCodePage() { return GetACP(); }

std::string WideToAnsi(const std::wstring& text) { return WideToAnsi(text, kChineseCodePage); }

std::string WideToAnsi(const std::wstring& text, unsigned codePage) {
  const size_t length = std::wcslen(text.c_str());
  if (length == 0 || length > kMaxConvertible) return std::string();
  std::wstring source = OneMarkPerSupplementaryCharacter(text.substr(0, length));
  // Each UTF-16 unit takes at most two bytes in an ANSI code page (three in
  // UTF-8, which Windows 10 lets a user choose as the ANSI code page, and
  // which refuses the best-fit flag), so this buffer always suffices.
  const bool utf8 = codePage == CP_UTF8;
  std::string narrow(source.size() * (utf8 ? 3 : 2), '\0');
  int written = WideCharToMultiByte(codePage, utf8 ? 0 : WC_NO_BEST_FIT_CHARS, source.data(),
                                    static_cast<int>(source.size()), &narrow[0], static_cast<int>(narrow.size()),
                                    nullptr, nullptr);
  if (written <= 0) return std::string();
  narrow.resize(static_cast<size_t>(written));
  return narrow;
}

std::wstring AnsiToWide(const std::string& text) { return AnsiToWide(text, kChineseCodePage); }

std::wstring AnsiToWide(const std::string& text, unsigned codePage) {
  const size_t length = std::strlen(text.c_str());
  if (length == 0 || length > kMaxConvertible) return std::wstring();
  std::wstring wide;
  // Valid text converts in one call; only text with invalid bytes takes the
  // character-by-character path.
  if (ConvertStrict(codePage, text.data(), static_cast<int>(length), wide)) return wide;
  return ConvertWithReplacement(codePage, text.data(), length);
}
