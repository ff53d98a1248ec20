#include "system/TextUtil.h"

std::vector<std::wstring> SplitText(const std::wstring& text, const std::wstring& delimiter) {
  if (delimiter.empty()) return {text};
  std::vector<std::wstring> pieces;
  size_t start = 0;
  for (size_t found = text.find(delimiter); found != std::wstring::npos; found = text.find(delimiter, start)) {
    pieces.push_back(text.substr(start, found - start));
    start = found + delimiter.size();
  }
  // A trailing delimiter leaves no empty last piece, but a text without any
  // delimiter is kept whole even when empty.
  if (start < text.size() || pieces.empty()) pieces.push_back(text.substr(start));
  return pieces;
}

void AsciiLower(std::wstring& text) {
  for (wchar_t& c : text)
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
}
