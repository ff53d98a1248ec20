// Parser for the XML subset of layout files. It never throws on bad input and
// never reads outside the text it is given: every outcome is a result.
//
// Accepted: elements with double-quoted attributes; comments, processing
// instructions (the declaration included), DOCTYPE and CDATA sections are
// skipped; text between elements is ignored; the five predefined entities are
// replaced in attribute values, any other '&' stays as it is. Only the first
// 64 attributes of an element are kept.
#pragma once

#include <cstddef>
#include <string_view>

#include "ui/markup/XmlElement.h"

namespace ui {

enum class XmlStatus {
  kOk,
  kExpectedStartTag,
  kBadElementName,
  kExpectedStartTagClose,
  kExpectedEndTagStart,
  kUnmatchedClosingTag,
  kBadAttributes,
  kExpectedAttributeValue,
  kBadAttributeString,
  kTooDeep,
};

struct XmlParseResult {
  XmlStatus status = XmlStatus::kOk;
  size_t offset = 0;  // where the error was found; 0 on success

  // The status as the message a user sees ("Expected start tag", ...).
  const char* Description() const;
  explicit operator bool() const { return status == XmlStatus::kOk; }
};

class XmlParser {
 public:
  static constexpr size_t kMaxAttributes = 64;
  // Deeper nesting is refused so that building and destroying the tree cannot
  // exhaust the stack; real layouts nest fewer than ten levels.
  static constexpr size_t kMaxDepth = 256;

  // Parses the document's root element into `root` (replaced on success, left
  // in an unspecified but valid state on failure). Content after the root
  // element is ignored.
  static XmlParseResult Parse(std::string_view text, XmlElement* root);
};

}  // namespace ui
