/*
 * Checks XmlParser::Parse against malformed, unusual and oversized markup. Each test parses a
 * string or string view into an XmlElement. It then reads either the returned result or the
 * element tree with its ordered attributes and children. The result converts to false on failure
 * and carries a description, a byte offset and a status. The cases pin down the error reported at
 * each failure point, entity replacement in attribute values, what the parser skips, name rules,
 * the attribute cap, staying within the given view and the nesting limit.
 */
#include <gtest/gtest.h>

#include <string>

#include "ui/markup/XmlParser.h"

namespace ui {
namespace {

TEST(XmlParser, MalformedInputsReportTheirErrorAndPosition) {
  struct Case {
    const char* text;
    const char* message;
    size_t offset;
  };
  // Offsets are byte positions where parsing stopped. Examples: 5, after all of the blank input;
  // 22, the text after the 21-byte declaration and its space; 27, the end of an unclosed comment;
  // the start of a closing tag that does not match; 11, just inside an opening quote that never
  // closes.
  const Case cases[] = {
      {"", "Expected start tag", 0},
      {"   \r\n", "Expected start tag", 5},
      {"hello", "Expected start tag", 0},
      {"<?xml version=\"1.0\"?> text", "Expected start tag", 22},
      {"<!-- never closed <Window/>", "Expected start tag", 27},
      {"< Window/>", "Error parsing element name", 1},
      {"<Window><-/></Window>", "Error parsing element name", 9},
      {"<Window a=\"1\" /x>", "Expected start-tag closing", 15},
      {"<Window a=\"1\" $>", "Expected start-tag closing", 14},
      {"<Window", "Expected start-tag closing", 7},
      {"<Window>", "Expected end-tag start", 8},
      {"<Window><VBox></VBox>", "Expected end-tag start", 21},
      {"<Window></VBox>", "Unmatched closing tag", 8},
      {"<Window><VBox></Window></VBox>", "Unmatched closing tag", 14},
      {"<Window></Window", "Unmatched closing tag", 8},
      {"<Window a>", "Error while parsing attributes", 9},
      {"<Window a \"1\">", "Error while parsing attributes", 10},
      {"<Window a=1>", "Expected attribute value", 10},
      {"<Window a='1'>", "Expected attribute value", 10},
      {"<Window a=", "Expected attribute value", 10},
      {"<Window a=\"1>", "Error while parsing attribute string", 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    XmlElement root;
    XmlParseResult r = XmlParser::Parse(c.text, &root);
    EXPECT_FALSE(r);
    EXPECT_STREQ(r.Description(), c.message);
    EXPECT_EQ(r.offset, c.offset);
  }
}

TEST(XmlParser, EntitiesInAttributeValues) {
  struct Case {
    const char* value;
    const char* expected;
  };
  // Replacement is a single left-to-right pass over the five predefined names, each of which needs
  // its semicolon. Anything else stays as written, and whitespace inside the value is kept
  // unchanged.
  const Case cases[] = {
      {"&lt;返回", "<返回"},
      {"&amp;&lt;&gt;&quot;&apos;", "&<>\"'"},
      {"a &amp b", "a &amp b"},        // not an entity without its semicolon
      {"&nbsp;&#60;", "&nbsp;&#60;"},  // only the five predefined entities
      {"&amp;lt;", "&lt;"},            // replaced once, not twice
      {"trailing &", "trailing &"},
      {"line\nbreak  and  blanks ", "line\nbreak  and  blanks "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    XmlElement root;
    ASSERT_TRUE(XmlParser::Parse(std::string("<A v=\"") + c.value + "\"/>", &root));
    ASSERT_NE(root.FindAttribute("v"), nullptr);
    EXPECT_EQ(*root.FindAttribute("v"), c.expected);
  }
}

TEST(XmlParser, SkipsDeclarationCommentsAndTextAndKeepsOrder) {
  // A byte-order mark is removed by the file reader, not here.
  XmlElement root;
  EXPECT_FALSE(XmlParser::Parse("\xEF\xBB\xBF<A/>", &root));

  // The declaration, comments, doctype, text, processing instructions and CDATA are all skipped
  // even when they contain tags, and anything after the root's end tag is ignored.
  ASSERT_TRUE(XmlParser::Parse(
      "<?xml version=\"1.0\" encoding=\"gbk\"?>\n<!-- head -->\n<!DOCTYPE x>\n"
      "<Window b=\"2\" a=\"1\" b=\"3\">some text<!-- <Fake/> --><?pi <Fake/> ?>"
      "<VBox><Label n=\"x\"/></VBox>\n<HBox ></HBox ><![CDATA[<Fake/>]]></Window>  trailing <junk",
      &root));
  EXPECT_EQ(root.name, "Window");
  ASSERT_EQ(root.attributes.size(), 3u);  // a name written twice is kept twice, in order
  EXPECT_EQ(root.attributes[0].name, "b");
  EXPECT_EQ(root.attributes[0].value, "2");
  EXPECT_EQ(root.attributes[2].value, "3");
  // When a name appears twice, FindAttribute gives the later value.
  EXPECT_EQ(*root.FindAttribute("b"), "3");
  ASSERT_EQ(root.children.size(), 2u);
  EXPECT_EQ(root.children[0].name, "VBox");
  ASSERT_EQ(root.children[0].children.size(), 1u);
  EXPECT_EQ(root.children[0].children[0].name, "Label");
  EXPECT_EQ(root.children[1].name, "HBox");
}

TEST(XmlParser, NamesAreCaseSensitiveAndMayHoldDigitsUnderscoresColons) {
  XmlElement root;
  EXPECT_FALSE(XmlParser::Parse("<Window></window>", &root));
  ASSERT_TRUE(XmlParser::Parse("<ns:Box_2 x:y_1=\"v\"></ns:Box_2>", &root));
  EXPECT_EQ(root.name, "ns:Box_2");
  EXPECT_EQ(*root.FindAttribute("x:y_1"), "v");
}

TEST(XmlParser, KeepsOnlyTheFirst64Attributes) {
  std::string text = "<A";
  for (int i = 0; i < 70; ++i) text += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
  text += "/>";
  XmlElement root;
  // Attributes past the 64th are dropped without failing the parse.
  ASSERT_TRUE(XmlParser::Parse(text, &root));
  ASSERT_EQ(root.attributes.size(), 64u);
  EXPECT_EQ(root.attributes.back().name, "a63");
  EXPECT_EQ(root.FindAttribute("a64"), nullptr);
}

TEST(XmlParser, NeverReadsPastTheGivenText) {
  // The view ends inside a value; the bytes after it would close the quote.
  const std::string backing = "<A v=\"abc\"/>";
  XmlElement root;
  // The eight bytes end inside the value's quote, so the parser must stop there rather than read
  // the closing quote that follows in memory.
  XmlParseResult r = XmlParser::Parse(std::string_view(backing).substr(0, 8), &root);
  EXPECT_STREQ(r.Description(), "Error while parsing attribute string");
  // Every prefix of a valid document fails cleanly.
  const std::string doc = "<Window a=\"1\"><!-- c --><VBox/></Window>";
  for (size_t n = 0; n < doc.size(); ++n) {
    SCOPED_TRACE(n);
    EXPECT_FALSE(XmlParser::Parse(std::string_view(doc).substr(0, n), &root));
  }
  EXPECT_TRUE(XmlParser::Parse(doc, &root));
}

TEST(XmlParser, RefusesNestingDeeperThanTheLimit) {
  auto nested = [](size_t depth) {
    std::string s;
    for (size_t i = 0; i < depth; ++i) s += "<B>";
    for (size_t i = 0; i < depth; ++i) s += "</B>";
    return s;
  };
  XmlElement root;
  // Exactly kMaxDepth levels still parse; a far deeper document is refused with a status instead
  // of being followed.
  EXPECT_TRUE(XmlParser::Parse(nested(XmlParser::kMaxDepth), &root));
  XmlParseResult r = XmlParser::Parse(nested(100000), &root);
  EXPECT_EQ(r.status, XmlStatus::kTooDeep);
}

}  // namespace
}  // namespace ui
