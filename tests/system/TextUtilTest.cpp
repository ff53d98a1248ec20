/*
 * Table tests for two wide-string helpers. SplitText cuts the text at each non-overlapping
 * occurrence of the delimiter and keeps empty pieces, except that an empty last piece is dropped
 * when other pieces come before it. So "a_b_" gives two pieces, while "" and "_" each give one
 * empty piece. AsciiLower changes only A to Z, and works in place. Each row runs under
 * SCOPED_TRACE so a failure names its input.
 */
#include "system/TextUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(TextUtilTest, SplitText) {
  const struct {
    const wchar_t* text;
    const wchar_t* delimiter;
    std::vector<std::wstring> pieces;
  } kCases[] = {
      {L"setup_web_ch01", L"_", {L"setup", L"web", L"ch01"}},
      {L"a__c", L"_", {L"a", L"", L"c"}},
      {L"a_b_", L"_", {L"a", L"b"}},
      {L"_a", L"_", {L"", L"a"}},
      {L"setup", L"_", {L"setup"}},
      {L"abc", L"_", {L"abc"}},
      {L"", L"_", {L""}},
      {L"_", L"_", {L""}},
      {L"__", L"_", {L"", L""}},
      {L" a _ b ", L"_", {L" a ", L" b "}},
      // Occurrences do not overlap: "aaa" holds one "aa", then "a" is left.
      {L"aaa", L"aa", {L"", L"a"}},
      {L"x--y--", L"--", {L"x", L"y"}},
      {L"安装_渠道", L"_", {L"安装", L"渠道"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "text \"" << c.text << "\" delimiter \"" << c.delimiter << "\"");
    EXPECT_EQ(SplitText(c.text, c.delimiter), c.pieces);
  }
}

TEST(TextUtilTest, AsciiLower) {
  const struct {
    const wchar_t* text;
    const wchar_t* lowered;
  } kCases[] = {
      {L"Setup_WEB_Ch01", L"setup_web_ch01"},
      {L"AZaz@[`{09", L"azaz@[`{09"},
      // Letters outside A to Z stay: accented, full-width, Greek, Chinese.
      {L"\u00C9\u00E9", L"\u00C9\u00E9"},
      {L"\uFF21\uFF22", L"\uFF21\uFF22"},
      {L"\u0391X", L"\u0391x"},
      {L"安装A", L"安装a"},
      {L"", L""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "text \"" << c.text << "\"");
    // AsciiLower edits its argument, so the literal is copied into a wstring first.
    std::wstring text = c.text;
    AsciiLower(text);
    EXPECT_EQ(text, c.lowered);
  }
}

}  // namespace
