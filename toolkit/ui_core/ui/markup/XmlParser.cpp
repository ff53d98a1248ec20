/*
 * Parses layout-file XML into an XmlElement tree. A Cursor walks the text and never moves past its
 * end; ParseStartTag reads one tag with its attributes; Parse keeps an explicit stack of open
 * elements instead of recursing, skips text and non-element markup, and checks each closing tag
 * against the innermost open element. Every error comes back as an XmlParseResult holding a status
 * and the byte offset where it was found.
 */
#include "ui/markup/XmlParser.h"

#include <vector>

namespace ui {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsNameChar(char c) {
  // Names are letters, digits, '_' and ':' only, so "a-b" reads as the name a.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ':';
}

// Replaces the five predefined entities; anything else after '&' is kept.
std::string DecodeEntities(std::string_view raw) {
  static constexpr struct {
    std::string_view entity;
    char ch;
  } kEntities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::string out;
  out.reserve(raw.size());
  for (size_t i = 0; i < raw.size();) {
    if (raw[i] == '&') {
      bool replaced = false;
      for (const auto& e : kEntities) {
        // Output is never rescanned, so "&amp;lt;" decodes to "&lt;"; substr clamps at the text's
        // end, so a cut-off entity just fails to match.
        if (raw.substr(i, e.entity.size()) == e.entity) {
          out.push_back(e.ch);
          i += e.entity.size();
          replaced = true;
          break;
        }
      }
      if (replaced) continue;
    }
    out.push_back(raw[i++]);
  }
  return out;
}

class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ >= text_.size(); }
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
  bool StartsWith(std::string_view s) const { return text_.substr(pos_, s.size()) == s; }
  size_t pos() const { return pos_; }
  // Clamps to the end without computing pos_ + n first, so a huge n cannot wrap.
  void Advance(size_t n) { pos_ = n > text_.size() - pos_ ? text_.size() : pos_ + n; }
  void SkipBlanks() {
    while (!AtEnd() && IsBlank(text_[pos_])) ++pos_;
  }
  // Moves past the next `terminator`, or to the end when there is none.
  void SkipPast(std::string_view terminator) {
    size_t found = text_.find(terminator, pos_);
    pos_ = found == std::string_view::npos ? text_.size() : found + terminator.size();
  }
  std::string_view ReadName() {
    size_t start = pos_;
    while (!AtEnd() && IsNameChar(text_[pos_])) ++pos_;
    // Empty when the current character is not a name character; callers treat that as an error.
    return text_.substr(start, pos_ - start);
  }
  // Skips one comment, processing instruction, DOCTYPE or CDATA section if
  // one starts here; returns whether it did.
  bool SkipMarkupNotElement() {
    // Advancing past "<!--" keeps its dashes from ending "<!-->" early; CDATA and comments are
    // tested before plain "<!" so a '>' inside them does not end them.
    if (StartsWith("<!--")) {
      Advance(4);
      SkipPast("-->");
    } else if (StartsWith("<![CDATA[")) {
      SkipPast("]]>");
    } else if (StartsWith("<?")) {
      Advance(2);
      SkipPast("?>");
    } else if (StartsWith("<!")) {
      SkipPast(">");
    } else {
      return false;
    }
    return true;
  }
  std::string_view text() const { return text_; }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

XmlParseResult Fail(XmlStatus status, size_t offset) { return XmlParseResult{status, offset}; }

// Reads a start tag at '<'. `selfClosed` tells whether it ended in "/>".
XmlParseResult ParseStartTag(Cursor& c, XmlElement* element, bool* selfClosed) {
  element->offset = c.pos();
  c.Advance(1);  // '<'
  std::string_view name = c.ReadName();
  // "<>" or "< a" fails here, at the position after '<'.
  if (name.empty()) return Fail(XmlStatus::kBadElementName, c.pos());
  element->name.assign(name);
  for (;;) {
    c.SkipBlanks();
    char ch = c.Peek();
    if (ch == '>') {
      c.Advance(1);
      *selfClosed = false;
      return {};
    }
    if (ch == '/') {
      c.Advance(1);
      if (c.Peek() != '>') return Fail(XmlStatus::kExpectedStartTagClose, c.pos());
      c.Advance(1);
      *selfClosed = true;
      return {};
    }
    // At the end of the text Peek gives '\0', which is no name character, so an unterminated tag
    // fails here.
    if (!IsNameChar(ch)) return Fail(XmlStatus::kExpectedStartTagClose, c.pos());
    std::string_view attrName = c.ReadName();
    c.SkipBlanks();
    // An attribute needs a value: "<a b>" fails here; no blank is required between attributes.
    if (c.Peek() != '=') return Fail(XmlStatus::kBadAttributes, c.pos());
    c.Advance(1);
    c.SkipBlanks();
    if (c.Peek() != '"') return Fail(XmlStatus::kExpectedAttributeValue, c.pos());
    c.Advance(1);
    size_t valueStart = c.pos();
    size_t close = c.text().find('"', valueStart);
    // The value runs to the next double quote; with none left the error points at the value's
    // start.
    if (close == std::string_view::npos) return Fail(XmlStatus::kBadAttributeString, valueStart);
    c.Advance(close + 1 - valueStart);
    // Attributes past the limit are still read and checked, only not stored.
    if (element->attributes.size() < XmlParser::kMaxAttributes) {
      element->attributes.push_back(
          XmlAttribute{std::string(attrName), DecodeEntities(c.text().substr(valueStart, close - valueStart))});
    }
  }
}

}  // namespace

const char* XmlParseResult::Description() const {
  switch (status) {
    case XmlStatus::kOk: return "No error";
    case XmlStatus::kExpectedStartTag: return "Expected start tag";
    case XmlStatus::kBadElementName: return "Error parsing element name";
    case XmlStatus::kExpectedStartTagClose: return "Expected start-tag closing";
    case XmlStatus::kExpectedEndTagStart: return "Expected end-tag start";
    case XmlStatus::kUnmatchedClosingTag: return "Unmatched closing tag";
    case XmlStatus::kBadAttributes: return "Error while parsing attributes";
    case XmlStatus::kExpectedAttributeValue: return "Expected attribute value";
    case XmlStatus::kBadAttributeString: return "Error while parsing attribute string";
    case XmlStatus::kTooDeep: return "Elements nested too deeply";
  }
  return "Unknown error";
}

XmlParseResult XmlParser::Parse(std::string_view text, XmlElement* root) {
  Cursor c(text);
  // Prologue: blanks, the declaration, comments.
  for (;;) {
    c.SkipBlanks();
    if (!c.SkipMarkupNotElement()) break;
  }
  // Empty text, or text that does not reach a '<' after the prologue, fails at that position.
  if (c.Peek() != '<') return Fail(XmlStatus::kExpectedStartTag, c.pos());

  XmlElement parsed;
  bool selfClosed = false;
  if (XmlParseResult r = ParseStartTag(c, &parsed, &selfClosed); !r) return r;

  // Open elements, innermost last. Children are built in place, so the
  // pointers stay valid: only the innermost element's child list grows.
  std::vector<XmlElement*> open;
  // A self-closed root ends parsing at once.
  if (!selfClosed) open.push_back(&parsed);
  while (!open.empty()) {
    // Text content is not part of the layout language: skip to the next tag.
    while (!c.AtEnd() && c.Peek() != '<') c.Advance(1);
    // The text ended with elements still open; the offset is the text's length.
    if (c.AtEnd()) return Fail(XmlStatus::kExpectedEndTagStart, c.pos());
    if (c.SkipMarkupNotElement()) continue;
    if (c.StartsWith("</")) {
      size_t tagStart = c.pos();
      c.Advance(2);
      std::string_view name = c.ReadName();
      c.SkipBlanks();
      // The name must match the innermost open element exactly; blanks may come before '>', and
      // the error points at "</".
      if (name != open.back()->name || c.Peek() != '>') return Fail(XmlStatus::kUnmatchedClosingTag, tagStart);
      c.Advance(1);
      open.pop_back();
      continue;
    }
    // Refused once kMaxDepth elements are open, root included, even for a self-closing child.
    if (open.size() >= kMaxDepth) return Fail(XmlStatus::kTooDeep, c.pos());
    XmlElement* parent = open.back();
    parent->children.emplace_back();
    XmlElement* child = &parent->children.back();
    if (XmlParseResult r = ParseStartTag(c, child, &selfClosed); !r) return r;
    if (!selfClosed) open.push_back(child);
  }
  *root = std::move(parsed);
  return {};
}

}  // namespace ui
