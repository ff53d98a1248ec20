/*
 * Builds the skin's font, colour and class tables from the children of one `Global` element and
 * answers lookups on them by id or name. A miss gives null, or 0 for a colour. Load clears
 * everything first, so the tables only ever hold what the last loaded element declared.
 */
#include "ui/skin/GlobalResources.h"

#include "ui/markup/ValueSyntax.h"

namespace ui {

std::string GlobalResources::ResolveFaceName(std::string_view name, bool vistaOrLater) {
  if (name == "system") return vistaOrLater ? "微软雅黑" : "新宋体";
  return std::string(name);
}

void GlobalResources::Load(const XmlElement& global, bool vistaOrLater) {
  // Without this, a second Load would mix the entries of two skins.
  Clear();
  for (const XmlElement& e : global.children) {
    if (e.name == "Font") {
      FontSpec font;
      // Recorded here and applied after the loop, so `default` is honoured even when it comes
      // before `id` among the attributes.
      bool isDefault = false;
      for (const XmlAttribute& a : e.attributes) {
        if (a.name == "id") font.id = a.value;
        else if (a.name == "name") font.face = ResolveFaceName(a.value, vistaOrLater);
        else if (a.name == "size") font.size = ParseInt(a.value);
        else if (a.name == "bold") font.bold = ParseBool(a.value);
        else if (a.name == "underline") font.underline = ParseBool(a.value);
        else if (a.name == "italic") font.italic = ParseBool(a.value);
        else if (a.name == "default") isDefault = ParseBool(a.value);
      }
      // When several fonts are marked default, each one overwrites the id, so the last one wins.
      if (isDefault) defaultFontId_ = font.id;
      // A font with no `id` attribute is stored under the empty id.
      fonts_[font.id] = font;
    } else if (e.name == "TextColor") {
      const std::string* name = e.FindAttribute("name");
      const std::string* value = e.FindAttribute("value");
      // A `TextColor` that lacks either attribute adds nothing.
      if (name && value) colors_[*name] = ParseArgb(*value);
    } else if (e.name == "Class") {
      const std::string* name = e.FindAttribute("name");
      if (name) classes_[*name] = ClassAttributeList(e);
    }
  }
}

void GlobalResources::Clear() {
  fonts_.clear();
  defaultFontId_.clear();
  colors_.clear();
  classes_.clear();
}

const FontSpec* GlobalResources::FindFont(const std::string& id) const {
  auto it = fonts_.find(id);
  return it == fonts_.end() ? nullptr : &it->second;
}

const FontSpec* GlobalResources::DefaultFont() const { return FindFont(defaultFontId_); }

uint32_t GlobalResources::Color(const std::string& name) const {
  auto it = colors_.find(name);
  // An unknown name and a colour stored as 0 look the same here; HasColor tells them apart.
  return it == colors_.end() ? 0 : it->second;
}

const AttributeList* GlobalResources::FindClass(const std::string& name) const {
  auto it = classes_.find(name);
  return it == classes_.end() ? nullptr : &it->second;
}

}  // namespace ui
