#include "system/TextConvert.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// Every character of GB2312's Chinese block (lead bytes B0 to F7, trail
// bytes A1 to FE, less the five unassigned places at the end of row D7), as
// code page 936 bytes.
std::string Gb2312Hanzi() {
  std::string bytes;
  for (int lead = 0xB0; lead <= 0xF7; ++lead)
    for (int trail = 0xA1; trail <= 0xFE; ++trail) {
      if (lead == 0xD7 && trail >= 0xFA) continue;
      bytes += static_cast<char>(lead);
      bytes += static_cast<char>(trail);
    }
  return bytes;
}

TEST(TextConvertTest, Utf8ToWide) {
  const struct {
    std::string utf8;
    std::wstring wide;
  } kCases[] = {
      {"", L""},
      {"setup.exe", L"setup.exe"},
      {"\xE4\xB8\xAD\xE6\x96\x87", L"\u4E2D\u6587"},
      {"\xF0\x9F\x98\x80", L"\xD83D\xDE00"},
      // A zero byte ends the text.
      {std::string("ab\0cd", 5), L"ab"},
      {std::string("\0cd", 3), L""},
      // An invalid byte becomes U+FFFD; what follows it is kept.
      {"a\xFF" "b", L"a\uFFFDb"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(c.utf8));
    EXPECT_EQ(Utf8ToWide(c.utf8), c.wide);
  }
}

TEST(TextConvertTest, WideToAnsi) {
  const struct {
    std::wstring wide;
    std::string ansi;
  } kCases[] = {
      {L"", ""},
      {L"C:\\Users\\ann", "C:\\Users\\ann"},
      {L"\u4E2D\u6587abc", "\xD6\xD0\xCE\xC4" "abc"},
      {L"\u20AC\u00E9\uFF3C", "\x80\xA8\xA6\xA3\xDC"},
      // Not in the code page: one '?' each, never a look-alike ('A' for A
      // with macron), and the rest of the text survives.
      {L"x\u0100y", "x?y"},
      {L"\u30FB\u4E2D", "?\xD6\xD0"},
      // A character beyond the Basic Multilingual Plane is one '?', and so
      // is an unpaired surrogate.
      {L"\xD83D\xDE00" L"x", "?x"},
      {std::wstring(L"a\xD800" L"b"), "a?b"},
      {std::wstring(L"a\xDC00"), "a?"},
      // A zero character ends the text.
      {std::wstring(L"ab\0cd", 5), "ab"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(c.ansi));
    EXPECT_EQ(WideToAnsi(c.wide), c.ansi);
  }
}

TEST(TextConvertTest, AnsiToWide) {
  const struct {
    std::string ansi;
    std::wstring wide;
  } kCases[] = {
      {"", L""},
      {"C:\\Users\\ann", L"C:\\Users\\ann"},
      {"\xD6\xD0\xCE\xC4", L"\u4E2D\u6587"},
      {"\x81" "A", L"\u4E04"},  // an ASCII letter can be a trail byte
      {"\x80", L"\u20AC"},
      // A lead byte without a valid trail byte is one U+FFFD; the byte after
      // it is read again on its own, so ASCII text is never swallowed.
      {"\xD6\x30z", L"\uFFFD0z"},
      {"ab\xD6", L"ab\uFFFD"},
      {"\xD6\xD0\xD6", L"\u4E2D\uFFFD"},
      // A zero byte ends the text.
      {std::string("ab\0\xD6\xD0", 5), L"ab"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(c.ansi));
    EXPECT_EQ(AnsiToWide(c.ansi), c.wide);
  }
}

// Registry text is in the system's code page, which is not always 936: the
// same rules with a Western (1252) and a Korean (949) code page named.
TEST(TextConvertTest, OtherCodePagesNamedExplicitly) {
  const struct {
    unsigned codePage;
    std::wstring wide;
    std::string ansi;
  } kCases[] = {
      {1252, L"C:\\Users\\Jos\u00E9\\Desktop", "C:\\Users\\Jos\xE9\\Desktop"},
      {1252, L"\u20AC\u00FC", "\x80\xFC"},
      {1252, L"Jos\u00E9\uD55C", "Jos\xE9?"},  // Hangul is not in 1252
      {949, L"C:\\Users\\\uD55C\uAE00\\Desktop", "C:\\Users\\\xC7\xD1\xB1\xDB\\Desktop"},
      {949, L"\uD55C\u4E2D", "\xC7\xD1\xF1\xE9"},  // 949 has Hanja too
      {949, L"Jos\u00E9", "Jos?"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(c.ansi));
    EXPECT_EQ(WideToAnsi(c.wide, c.codePage), c.ansi);
    if (c.ansi.find('?') == std::string::npos) {
      EXPECT_EQ(AnsiToWide(c.ansi, c.codePage), c.wide);
    }
  }
  // The 936 reading of 1252 text is what a fixed code page got wrong.
  EXPECT_NE(AnsiToWide("Jos\xE9\\Desktop"), L"Jos\u00E9\\Desktop");
  EXPECT_EQ(AnsiToWide("Jos\xE9\\Desktop", 1252), L"Jos\u00E9\\Desktop");
  // A lead byte without a trail byte in 949 is one U+FFFD, as in 936.
  EXPECT_EQ(AnsiToWide("a\xC7", 949), L"a\uFFFD");
  // The narrow functions without a code page keep to 936.
  EXPECT_EQ(WideToAnsi(L"\u4E2D", 936), WideToAnsi(L"\u4E2D"));
  EXPECT_EQ(SystemCodePage(), GetACP());
}

TEST(TextConvertTest, Gb2312TextSurvivesTheRoundTrip) {
  const std::string ansi = "C:\\" + Gb2312Hanzi() + " end";
  const std::wstring wide = AnsiToWide(ansi);
  // One wide character per two-byte character, none of them a replacement.
  ASSERT_EQ(wide.size(), 3 + (ansi.size() - 7) / 2 + 4);
  EXPECT_EQ(wide.find(L'\uFFFD'), std::wstring::npos);
  EXPECT_EQ(WideToAnsi(wide), ansi);
}

TEST(TextConvertTest, ConversionsOnSeveralThreadsAtOnceAgree) {
  const std::string ansi = Gb2312Hanzi();
  const std::wstring wide = AnsiToWide(ansi);
  std::vector<int> mismatches(4, 0);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < mismatches.size(); ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i) {
        if (AnsiToWide(ansi) != wide) ++mismatches[t];
        if (WideToAnsi(wide) != ansi) ++mismatches[t];
      }
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

}  // namespace
