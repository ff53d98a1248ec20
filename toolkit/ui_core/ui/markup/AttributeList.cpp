/*
 * Turns the attributes of Class elements into ordered name/value pairs, splicing the pairs held in
 * a value attribute in where that attribute stands.
 */
#include "ui/markup/AttributeList.h"

#include <string>

namespace ui {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

AttributeList ParseAttributeList(std::string_view text) {
  AttributeList list;
  size_t pos = 0;
  for (;;) {
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    size_t eq = text.find('=', pos);
    // An '=' at the current position means an empty name, so reading ends; no '=' left ends it
    // too.
    if (eq == std::string_view::npos || eq == pos) break;
    std::string_view name = text.substr(pos, eq - pos);
    // The value must open with a double quote right after '='; it ends at the next double quote,
    // with no escapes.
    if (eq + 1 >= text.size() || text[eq + 1] != '"') break;
    size_t close = text.find('"', eq + 2);
    if (close == std::string_view::npos) break;
    list.push_back(XmlAttribute{std::string(name), std::string(text.substr(eq + 2, close - eq - 2))});
    pos = close + 1;
  }
  return list;
}

AttributeList ClassAttributeList(const XmlElement& classElement) {
  AttributeList list;
  for (const XmlAttribute& a : classElement.attributes) {
    if (a.name == "name") continue;
    if (a.name == "value") {
      AttributeList inner = ParseAttributeList(a.value);
      list.insert(list.end(), inner.begin(), inner.end());
    } else if (a.name == "_value") {
      list.push_back(XmlAttribute{"value", a.value});
    } else {
      list.push_back(a);
    }
  }
  return list;
}

}  // namespace ui
