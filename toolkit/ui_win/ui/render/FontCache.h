// GDI+ fonts of the global font table, created on first use and kept until
// GDI+ shuts down. A font is the face as the table resolved it, a character
// height of `size` pixels (font height minus `size`), weight 700 when bold,
// and otherwise the properties of the system's default GUI font.
//
// Threading: UI thread only.
#pragma once

#include <string>

namespace Gdiplus {
class Font;
}

namespace ui {

class FontCache {
 public:
  // The font with this id of the global table; the default font for an
  // empty or unknown id; a plain sans-serif font when the table has none.
  // Never null while GDI+ runs. The pointer stays valid until Clear().
  static Gdiplus::Font* Get(const std::string& fontId);
  // Releases every font (before GdiplusShutdown).
  static void Clear();
};

}  // namespace ui
