// Readers for the value syntaxes of layout attributes. They accept any text:
// whatever cannot be read counts as false or 0, as in the layout files.
#pragma once

#include <cstdint>
#include <string_view>

#include "ui/core/Geometry.h"

namespace ui {

// A width or height: a fixed number of pixels, "stretch" or "auto".
struct Length {
  enum class Kind { kFixed, kStretch, kAuto };
  Kind kind = Kind::kFixed;
  int pixels = 0;  // for kFixed

  static Length Fixed(int px) { return Length{Kind::kFixed, px}; }
  static Length Stretch() { return Length{Kind::kStretch, 0}; }
  static Length Auto() { return Length{Kind::kAuto, 0}; }
  bool IsFixed() const { return kind == Kind::kFixed; }
  bool IsStretch() const { return kind == Kind::kStretch; }
  bool IsAuto() const { return kind == Kind::kAuto; }
  bool operator==(const Length& o) const { return kind == o.kind && pixels == o.pixels; }
};

// True only for exactly "true" (lower case).
bool ParseBool(std::string_view text);

// The leading decimal number (optional blanks, optional sign); reading stops
// at the first other character. Text without a leading number is 0; numbers
// beyond the int range are clamped to it.
int ParseInt(std::string_view text);

// As ParseInt, and sets `*rest` to the text after the number.
int ParseIntPrefix(std::string_view text, std::string_view* rest);

// "stretch", "auto" or an integer. A negative number reads as 0, since a
// size below nothing has no meaning.
Length ParseLength(std::string_view text);

// Up to four integers separated by commas (left, top, right, bottom); each
// missing one is 0 ("0,82" is 0,82,0,0).
UiRect ParseRect(std::string_view text);

// Two integers separated by a comma; a missing one is 0.
UiSize ParseSize(std::string_view text);

// A colour table value "#AARRGGBB": the first character is skipped and the
// rest read as hexadecimal ARGB (alpha in the top byte); unreadable text is 0.
uint32_t ParseArgb(std::string_view text);

}  // namespace ui
