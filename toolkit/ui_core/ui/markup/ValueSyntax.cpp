/*
 * Lenient readers for attribute values: every input gives a result, unreadable parts count as 0 or
 * false, and integers saturate at the int range.
 */
#include "ui/markup/ValueSyntax.h"

#include <climits>

namespace ui {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Reads up to four comma-separated integers into `out`. A number is only
// looked for after a comma, so a short list never reads beyond its text.
int ParseIntList(std::string_view text, int* out, int count) {
  // With "1,x,3" and count 4: 1 is read, the second read finds no digits and leaves rest at "x,3",
  // so reading stops with 2 counted and out[2], out[3] as the caller set them.
  std::string_view rest = text;
  int read = 0;
  for (int i = 0; i < count; ++i) {
    out[i] = ParseIntPrefix(rest, &rest);
    ++read;
    if (rest.empty() || rest.front() != ',') break;
    rest.remove_prefix(1);
  }
  return read;
}

}  // namespace

bool ParseBool(std::string_view text) { return text == "true"; }

int ParseIntPrefix(std::string_view text, std::string_view* rest) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  size_t digitsStart = i;
  long long value = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    // Digits stop adding once the value passes INT_MAX, so long runs cannot overflow long long yet
    // are still consumed; "-2147483648" still reaches INT_MIN exactly.
    if (value <= INT_MAX) value = value * 10 + (text[i] - '0');
    ++i;
  }
  if (i == digitsStart) {
    // No number at all: nothing is consumed.
    if (rest) *rest = text;
    return 0;
  }
  if (rest) *rest = text.substr(i);
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

int ParseInt(std::string_view text) { return ParseIntPrefix(text, nullptr); }

Length ParseLength(std::string_view text) {
  if (text == "stretch") return Length::Stretch();
  if (text == "auto") return Length::Auto();
  int px = ParseInt(text);
  return Length::Fixed(px < 0 ? 0 : px);
}

UiRect ParseRect(std::string_view text) {
  int v[4] = {0, 0, 0, 0};
  ParseIntList(text, v, 4);
  return UiRect{v[0], v[1], v[2], v[3]};
}

UiSize ParseSize(std::string_view text) {
  int v[2] = {0, 0};
  ParseIntList(text, v, 2);
  return UiSize{v[0], v[1]};
}

uint32_t ParseArgb(std::string_view text) {
  if (text.empty()) return 0;
  // The first character is dropped whatever it is; more than eight hex digits shift the earlier
  // ones out of the 32 bits.
  text.remove_prefix(1);
  uint32_t value = 0;
  for (char c : text) {
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else break;
    value = (value << 4) | static_cast<uint32_t>(digit);
  }
  return value;
}

}  // namespace ui
