/*
 * Pins down the lenient parsers for skin attribute values: booleans, integers, lengths, rectangles
 * and pairs, ARGB colours, image strings made of quoted key pairs, and class attribute lists. Each
 * table row gives a text and what the parser must make of it. Malformed text falls back to
 * defaults or partial results rather than an error.
 */
#include <gtest/gtest.h>

#include <climits>

#include "ui/markup/AttributeList.h"
#include "ui/markup/ImageString.h"
#include "ui/markup/ValueSyntax.h"

namespace ui {
namespace {

TEST(ValueSyntax, Booleans) {
  const struct {
    const char* text;
    bool expected;
  } cases[] = {
      {"true", true}, {"True", false}, {"TRUE", false}, {"1", false}, {"", false}, {" true", false}, {"false", false},
  };
  // Only the exact lowercase "true" is true; other capitalisations, "1" and a leading blank all
  // read as false.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseBool(c.text), c.expected);
  }
}

TEST(ValueSyntax, Integers) {
  const struct {
    const char* text;
    int expected;
  } cases[] = {
      {"42", 42},          {"-7", -7},           {"+5", 5},          {"  12", 12},
      {"12px", 12},        {"3,4", 3},           {"abc", 0},         {"", 0},
      {"-", 0},            {"x12", 0},           {"99999999999", INT_MAX},
      {"-99999999999", INT_MIN},
  };
  // Leading blanks and a sign are accepted, and reading stops at the first non-digit, so "12px" is
  // 12 and "3,4" is 3. No digits gives 0, and out-of-range values clamp to INT_MAX or INT_MIN.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseInt(c.text), c.expected);
  }
}

TEST(ValueSyntax, Lengths) {
  const struct {
    const char* text;
    Length expected;
  } cases[] = {
      {"stretch", Length::Stretch()}, {"auto", Length::Auto()},   {"219", Length::Fixed(219)},
      {"0", Length::Fixed(0)},        {"Auto", Length::Fixed(0)}, {"-5", Length::Fixed(0)},
      {"", Length::Fixed(0)},
  };
  // The keywords match only in lowercase; other text is read as a number, and negatives or
  // non-numbers become a fixed 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseLength(c.text), c.expected);
  }
}

TEST(ValueSyntax, RectanglesAndPairs) {
  const struct {
    const char* text;
    UiRect rect;
    UiSize size;
  } cases[] = {
      {"0,82", {0, 82, 0, 0}, {0, 82}},
      {"18,10,0", {18, 10, 0, 0}, {18, 10}},
      {"10", {10, 0, 0, 0}, {10, 0}},
      {"5,5,5,5 ", {5, 5, 5, 5}, {5, 5}},
      {"57,1,70,14", {57, 1, 70, 14}, {57, 1}},
      {"1,2,3,4,5", {1, 2, 3, 4}, {1, 2}},
      {"-3, 4", {-3, 4, 0, 0}, {-3, 4}},
      {"", {0, 0, 0, 0}, {0, 0}},
      {"a,b", {0, 0, 0, 0}, {0, 0}},
      {"1,", {1, 0, 0, 0}, {1, 0}},
  };
  // Missing fields are 0 and extra ones are ignored, so ParseSize takes the first two numbers of
  // the same text. A blank after a comma is allowed, and a field that is not a number reads as 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseRect(c.text), c.rect);
    EXPECT_EQ(ParseSize(c.text), c.size);
  }
}

TEST(ValueSyntax, ColourValues) {
  const struct {
    const char* text;
    uint32_t expected;
  } cases[] = {
      {"#FF3083FE", 0xFF3083FEu}, {"#ff333333", 0xFF333333u}, {"#80000000", 0x80000000u},
      {"#", 0u},                  {"", 0u},                   {"#zz", 0u},
  };
  // The text must be "#" followed by hex digits in either case; anything else gives 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseArgb(c.text), c.expected);
  }
}

TEST(ImageString, KeysAndTheClosingQuoteRules) {
  // All -1, so an unset source or dest can be told apart from a zero rectangle.
  const UiRect none{-1, -1, -1, -1};
  const struct {
    const char* text;
    const char* file;
    UiRect source;  // `none` when unset
    UiRect dest;
    UiRect corner;
    int fade;
  } cases[] = {
      {"bg.png", "bg.png", none, none, {}, 255},
      {"file='bt2.png' source='0,0,219,64'", "bt2.png", {0, 0, 219, 64}, none, {}, 255},
      {"res='a.png' fade='80'", "a.png", none, none, {}, 80},
      // The dest pair lacks its closing quote: it is dropped.
      {"file='common_choose.png' source='0,0,16,16' dest='0,0,16,16", "common_choose.png", {0, 0, 16, 16}, none, {}, 255},
      {"file='bt3.png' source='0,0,94,38' corner='5,5,5,5 ", "bt3.png", {0, 0, 94, 38}, none, {}, 255},
      // A quote missing mid-string pairs with the next pair's opening quote,
      // and the text after that quote ends the reading.
      {"file='a.png' dest='1,2 source='0,0,5,5'", "a.png", none, {1, 2, 0, 0}, {}, 255},
      {"file='Pb_Green.png' corner='6,2,6,2' ", "Pb_Green.png", none, none, {6, 2, 6, 2}, 255},
      // An empty value is skipped; the pairs after it still count.
      {"file='a.png' source='' fade='10'", "a.png", none, none, {}, 10},
      {"file='' dest='0,0,36,36'", "file='' dest='0,0,36,36'", none, {0, 0, 36, 36}, {}, 255},
      // A closing quote not followed by a blank ends the reading.
      {"file='a.png'fade='10'", "a.png", none, none, {}, 255},
      {"file='tishi.png' dest='0,0,36,36'", "tishi.png", none, {0, 0, 36, 36}, {}, 255},
      {"unknown='1' file='a.png'", "a.png", none, none, {}, 255},
      {"", "", none, none, {}, 255},
  };
  // Text with no key is itself the file name, and both file and res set it. Fade defaults to 255
  // and corner to an empty rectangle. When the file value is empty, the whole text is taken as the
  // file.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ImageString image = ParseImageString(c.text);
    EXPECT_EQ(image.file, c.file);
    EXPECT_EQ(image.source.value_or(none), c.source);
    EXPECT_EQ(image.dest.value_or(none), c.dest);
    EXPECT_EQ(image.corner, c.corner);
    EXPECT_EQ(image.fade, c.fade);
  }
}

TEST(ImageString, BooleanAndCountKeys) {
  ImageString image = ParseImageString("file='a.png' xtiled='true' ytiled='True' destscale='false' playcount='3'");
  EXPECT_TRUE(image.xtiled);
  // ytiled follows the same exact-lowercase rule as ParseBool.
  EXPECT_FALSE(image.ytiled);
  EXPECT_FALSE(image.destScale);
  EXPECT_EQ(image.playCount, 3);
}

TEST(AttributeList, ClassListsKeepOrderAndReadValueAndUnderscoreValue) {
  XmlElement cls;
  cls.name = "Class";
  cls.attributes = {{"width", "14"},
                    {"name", "c"},
                    {"value", "height=\"10\" text=\"a b\""},
                    {"_value", "30"},
                    {"width", "15"}};
  // The value attribute is expanded in place into its own pairs, _value is renamed to value, name
  // is left out, and the repeated width is kept twice, in order.
  AttributeList list = ClassAttributeList(cls);
  ASSERT_EQ(list.size(), 5u);
  const char* expected[][2] = {{"width", "14"}, {"height", "10"}, {"text", "a b"}, {"value", "30"}, {"width", "15"}};
  for (size_t i = 0; i < list.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(list[i].name, expected[i][0]);
    EXPECT_EQ(list[i].value, expected[i][1]);
  }
  // A broken list keeps what came before the break.
  AttributeList broken = ParseAttributeList("a=\"1\" b=2 c=\"3\"");
  // b=2 has no quotes, so reading stops there and c is lost.
  ASSERT_EQ(broken.size(), 1u);
  EXPECT_EQ(broken[0].name, "a");
}

}  // namespace
}  // namespace ui
