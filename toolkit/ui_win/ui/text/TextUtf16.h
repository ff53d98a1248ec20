// UTF-8 and UTF-16 for the toolkit: skin and control texts are UTF-8, the
// Windows and GDI+ calls take UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace ui {

// Invalid sequences become U+FFFD.
std::wstring Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::wstring_view text);

}  // namespace ui
