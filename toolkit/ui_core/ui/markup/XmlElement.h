// The element tree that the layout-file parser produces.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace ui {

struct XmlAttribute {
  std::string name;
  std::string value;  // entities already replaced
};

// One element with its attributes in document order (a name written twice
// appears twice) and its child elements in document order. Text content is
// not kept: layout files carry everything in attributes.
struct XmlElement {
  std::string name;
  std::vector<XmlAttribute> attributes;
  std::vector<XmlElement> children;
  size_t offset = 0;  // byte offset of the element's '<' in the source

  // The value of the last attribute called `attrName`, or null.
  const std::string* FindAttribute(const std::string& attrName) const {
    const std::string* found = nullptr;
    for (const XmlAttribute& a : attributes) {
      if (a.name == attrName) found = &a.value;
    }
    return found;
  }
};

}  // namespace ui
