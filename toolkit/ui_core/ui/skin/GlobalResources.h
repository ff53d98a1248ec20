// The global font, colour and class tables of a skin ("global.xml").
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ui/markup/AttributeList.h"
#include "ui/markup/XmlElement.h"

namespace ui {

struct FontSpec {
  std::string id;
  std::string face;  // UTF-8, "system" already resolved
  int size = 0;      // character height in pixels
  bool bold = false;
  bool underline = false;
  bool italic = false;
};

class GlobalResources {
 public:
  // The system's UI face for the face name "system": 微软雅黑 from Vista on,
  // 新宋体 before. Other names are returned unchanged.
  static std::string ResolveFaceName(std::string_view name, bool vistaOrLater);

  // Replaces the tables with the contents of a `Global` element: `Font`,
  // `TextColor` and `Class` children in document order (a later entry of the
  // same id or name replaces an earlier one); `Image` and unknown children
  // are ignored.
  void Load(const XmlElement& global, bool vistaOrLater);
  void Clear();

  // The font with this id, or null.
  const FontSpec* FindFont(const std::string& id) const;
  // The font marked `default="true"` (the last so marked), or null.
  const FontSpec* DefaultFont() const;
  // The colour of this name as ARGB; 0 (fully transparent) when unknown.
  uint32_t Color(const std::string& name) const;
  bool HasColor(const std::string& name) const { return colors_.count(name) != 0; }
  // The attribute list of this class, or null.
  const AttributeList* FindClass(const std::string& name) const;

  size_t FontCount() const { return fonts_.size(); }
  size_t ColorCount() const { return colors_.size(); }
  size_t ClassCount() const { return classes_.size(); }

 private:
  std::map<std::string, FontSpec> fonts_;
  std::string defaultFontId_;
  std::map<std::string, uint32_t> colors_;
  std::map<std::string, AttributeList> classes_;
};

}  // namespace ui
