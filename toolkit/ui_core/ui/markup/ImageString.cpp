/*
 * Reads image strings by first taking the whole text as the file name, so a plain path without '='
 * stays as it is, then letting each readable key='value' pair overwrite its field through
 * ApplyPair.
 */
#include "ui/markup/ImageString.h"

#include "ui/markup/ValueSyntax.h"

namespace ui {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

void ApplyPair(ImageString* image, std::string_view key, std::string_view value) {
  // file and res set the same field; whichever comes later wins.
  if (key == "file" || key == "res") {
    image->file.assign(value);
  } else if (key == "source") {
    image->source = ParseRect(value);
  } else if (key == "dest") {
    image->dest = ParseRect(value);
  } else if (key == "corner") {
    image->corner = ParseRect(value);
  } else if (key == "fade") {
    image->fade = ParseInt(value);
  } else if (key == "xtiled") {
    image->xtiled = ParseBool(value);
  } else if (key == "ytiled") {
    image->ytiled = ParseBool(value);
  } else if (key == "destscale") {
    image->destScale = ParseBool(value);
  } else if (key == "playcount") {
    image->playCount = ParseInt(value);
  }
}

}  // namespace

ImageString ParseImageString(std::string_view text) {
  ImageString image;
  image.text.assign(text);
  image.file.assign(text);
  size_t pos = 0;
  for (;;) {
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    size_t eq = text.find('=', pos);
    if (eq == std::string_view::npos) break;
    std::string_view key = text.substr(pos, eq - pos);
    while (!key.empty() && IsBlank(key.back())) key.remove_suffix(1);
    pos = eq + 1;
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    if (pos >= text.size() || text[pos] != '\'') break;
    size_t close = text.find('\'', pos + 1);
    if (close == std::string_view::npos) break;  // unclosed value: dropped with the rest
    std::string_view value = text.substr(pos + 1, close - pos - 1);
    // An empty value leaves the field as it was, so "file=''" keeps the whole text as the file
    // name.
    if (!value.empty()) ApplyPair(&image, key, value);
    pos = close + 1;
    // "a='1'b='2'" stops after the first pair.
    if (pos < text.size() && !IsBlank(text[pos])) break;
  }
  return image;
}

}  // namespace ui
