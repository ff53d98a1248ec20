// The installer window's pure rules: channel fields, folders, bitness, the
// install identifier's source text, the space line and the progress texts.
#include <gtest/gtest.h>

#include <string>

#include "window/InstallContextRules.h"
#include "window/LocationText.h"
#include "window/ProgressText.h"

namespace {

// The cases show the following. The stem is the name after the last backslash minus one final
// extension, and dots elsewhere are kept. Its second and third underscore-separated parts,
// lower-cased with inner spaces kept, become pos and bdvid, and a missing part gives "empty".
// However, a__c keeps an empty pos, while the trailing underscore in a_b_ still gives a bdvid of
// "empty".
TEST(InstallContextRulesTest, ChannelFieldsFromTheFileName) {
  struct Case {
    const wchar_t* path;
    const wchar_t* setup;
    const wchar_t* pos;
    const wchar_t* bdvid;
  } cases[] = {
      {L"C:\\Users\\ann\\Downloads\\Setup_Web_Ch01.exe", L"Setup_Web_Ch01", L"web", L"ch01"},
      {L"Setup.exe", L"Setup", L"empty", L"empty"},
      {L"A_B_C.exe", L"A_B_C", L"b", L"c"},
      {L"x.y_z.exe", L"x.y_z", L"z", L"empty"},
      {L"a__c.exe", L"a__c", L"", L"c"},
      {L"a_b_.exe", L"a_b_", L"b", L"empty"},
      {L"D:\\dl.d\\NoExtension_One", L"NoExtension_One", L"one", L"empty"},
      {L"Setup_Ren Wu_X.exe", L"Setup_Ren Wu_X", L"ren wu", L"x"},
  };
  for (const Case& c : cases) {
    // The trace shows the case index, computed by pointer difference, because the wide strings are
    // not printed.
    SCOPED_TRACE(testing::Message() << "path #" << (&c - cases));
    ChannelNames f = SplitChannelStem(FileNameStem(c.path));
    EXPECT_EQ(f.setup, c.setup);
    EXPECT_EQ(f.pos, c.pos);
    EXPECT_EQ(f.bdvid, c.bdvid);
  }
}

TEST(InstallContextRulesTest, FoldersAndBitness) {
  EXPECT_EQ(RoamingFromLocalAppData(L"C:\\Users\\ann\\AppData\\Local\\"), L"C:\\Users\\ann\\AppData\\Roaming\\");
  // The last "Local" counts, and only with that letter case.
  EXPECT_EQ(RoamingFromLocalAppData(L"C:\\Local\\ann\\AppData\\Local\\"), L"C:\\Local\\ann\\AppData\\Roaming\\");
  EXPECT_EQ(RoamingFromLocalAppData(L"C:\\Users\\ann\\AppData\\local\\"), L"C:\\Users\\ann\\AppData\\local\\");
  EXPECT_EQ(RoamingFromLocalAppData(L""), L"");

  // A fixed folder name and a backslash are appended to the given directory; a doubled trailing
  // backslash is kept as it is.
  EXPECT_EQ(InstallFolderFor(L"D:\\Apps\\"), L"D:\\Apps\\Corvalen\\");
  EXPECT_EQ(InstallFolderFor(L"D:\\\\"), L"D:\\\\Corvalen\\");

  struct {
    uint16_t architecture;
    int bitness;
  } arch[] = {{9, 64}, {6, 64}, {12, 32}, {0, 32}};
  // Of these codes, 9 and 6 map to 64 bits, while 12 and 0 map to 32.
  for (auto& a : arch) EXPECT_EQ(BitnessFromArchitecture(a.architecture), a.bitness) << a.architecture;
}

// The three parts are joined without separators, and the tick count is printed as a signed 32-bit
// number: 2147483648 becomes -2147483648 and 0xFFFFFFFF becomes -1. An empty first part adds
// nothing.
TEST(InstallContextRulesTest, InstallIdSourcePrintsTheTickCountSigned) {
  EXPECT_EQ(InstallIdSource("{G}", "2024-05-01 09:03:07 045", 123), "{G}2024-05-01 09:03:07 045123");
  EXPECT_EQ(InstallIdSource("{G}", "T", 2147483648u), "{G}T-2147483648");
  EXPECT_EQ(InstallIdSource("", "T", 0xFFFFFFFFu), "T-1");
}

TEST(InstallContextRulesTest, OnlyThirtyTwoHexDigitsAreAUsableInstallId) {
  const std::string digits = "0123456789abcdef0123456789ABCDEF";
  struct {
    std::string text;
    bool usable;
  } cases[] = {
      {digits, true},
      {std::string(32, 'f'), true},
      {digits.substr(1), false},                                 // 31 digits
      {digits + "0", false},                                     // 33 digits
      {digits.substr(1) + std::string(1, '\0'), false},          // 31 digits and a zero
      {digits + std::string(1, '\0'), false},                    // a stored terminating zero
      {digits.substr(0, 30) + "\",", false},                     // a quotation mark
      {digits.substr(0, 31) + "g", false},
      {digits.substr(0, 31) + " ", false},
      {"", false},
  };
  // Exactly 32 digits of either letter case pass. A stored terminating zero counts as a 33rd
  // character and fails, as do quotation marks, spaces and letters that are not hex digits.
  for (const auto& c : cases) EXPECT_EQ(IsUsableInstallId(c.text), c.usable) << c.text;
}

TEST(LocationTextTest, FormatByteSize) {
  struct {
    uint64_t bytes;
    const wchar_t* text;
  } cases[] = {
      {5000000000ull, L"4.66 GB"},
      {100ull << 30, L"100.00 GB"},
      {(1ull << 30) + 1, L"1.00 GB"},
      {1ull << 30, L"1024.00 MB"},
      {(1ull << 20) + 1, L"1.00 MB"},
      {1ull << 20, L"1024.00 KB"},
      {1025, L"1.00 KB"},
      {1024, L"1024.00 B"},
      {0, L"0.00 B"},
      {1ull << 32, L"4.00 GB"},
  };
  // The unit changes only above each power of 1024: 1 << 30 stays 1024.00 MB, while one byte more
  // gives 1.00 GB. Likewise, 5000000000 / 2^30 ≈ 4.657, which is shown as 4.66 GB.
  for (auto& c : cases) EXPECT_EQ(FormatByteSize(c.bytes), c.text) << c.bytes;
}

TEST(LocationTextTest, SpaceLine) {
  EXPECT_EQ(SpaceLine(L"258MB", L"4.66 GB"), L"所需空间：258MB 可用空间：4.66 GB");
}

TEST(ProgressTextTest, DownloadValuesAndTexts) {
  const int64_t total = 100ll << 20;
  struct {
    int64_t received;
    double value;
    const wchar_t* text;
  } cases[] = {
      {1, 2.0, L"正在安装，请不要关闭：2%"},
      {total / 2, 25.0, L"正在安装，请不要关闭：25%"},
      {total, 50.0, L"正在安装，请不要关闭：50%"},
  };
  for (auto& c : cases) {
    // Downloading fills the first half of the bar: half the bytes give 25 and all of them give 50,
    // while a single byte already shows 2.
    auto value = DownloadProgressValue(total, c.received);
    ASSERT_TRUE(value.has_value());
    EXPECT_DOUBLE_EQ(*value, c.value);
    EXPECT_EQ(DownloadProgressText(*value), c.text);
  }
  // A zero total or nothing received yields no value.
  EXPECT_FALSE(DownloadProgressValue(0, 100).has_value());
  EXPECT_FALSE(DownloadProgressValue(100, 0).has_value());
  // At 100 the text ends after the colon, without a number.
  EXPECT_EQ(DownloadProgressText(100.0), L"正在安装，请不要关闭：");
}

TEST(ProgressTextTest, JobPercentages) {
  // After entry i of n the extraction reports the integer part of i / n * 45 + 50.
  auto extraction = [](int i, int n) { return static_cast<int>(static_cast<double>(i) / n * 45 + 50); };
  EXPECT_EQ(extraction(0, 1), 50);
  EXPECT_EQ(extraction(0, 100), 50);
  EXPECT_EQ(extraction(99, 100), 94);
  struct {
    int percent;
    const wchar_t* text;
  } cases[] = {
      {50, L"正在安装，请不要关闭：50%"}, {94, L"正在安装，请不要关闭：94%"}, {96, L"正在安装，请不要关闭：96%"},
      {97, L"正在安装，请不要关闭：97%"}, {100, L"正在安装，请不要关闭："},    {120, L"正在安装，请不要关闭："},
  };
  // From 100 upward the number is left off the text; below 100 it is printed with a percent sign.
  for (auto& c : cases) EXPECT_EQ(InstallProgressText(c.percent), c.text) << c.percent;
}

}  // namespace
