// Attribute lists as classes carry them: name="value" pairs in order.
#pragma once

#include <string_view>
#include <vector>

#include "ui/markup/XmlElement.h"

namespace ui {

using AttributeList = std::vector<XmlAttribute>;

// Reads `name="value" name2="value2"` text into pairs, in order. Reading stops
// at the first thing that is not such a pair; what was read before is kept.
AttributeList ParseAttributeList(std::string_view text);

// The attribute list of a `Class` element: every attribute but `name`, in
// document order. A `value` attribute is itself an attribute list and is
// appended as such; `_value` stands for the attribute `value`, which a class
// cannot name directly.
AttributeList ClassAttributeList(const XmlElement& classElement);

}  // namespace ui
