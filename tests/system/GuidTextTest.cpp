#include "system/GuidText.h"

#include <gtest/gtest.h>
#include <objbase.h>

#include <cctype>
#include <set>
#include <string>
#include <thread>

namespace {

// 38 characters in the form {8-4-4-4-12} with upper-case hexadecimal in
// every group but the third, which is lower case.
::testing::AssertionResult WellFormed(const std::string& text) {
  if (text.size() != 38) return ::testing::AssertionFailure() << text << " is not 38 characters long";
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    bool ok;
    if (i == 0) ok = c == '{';
    else if (i == 37) ok = c == '}';
    else if (i == 9 || i == 14 || i == 19 || i == 24) ok = c == '-';
    else if (i >= 15 && i <= 18) ok = std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f');
    else ok = std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F');
    if (!ok) return ::testing::AssertionFailure() << text << " has '" << c << "' at " << i;
  }
  return ::testing::AssertionSuccess();
}

TEST(GuidTextTest, FormatLowerCasesOnlyTheThirdGroup) {
  const struct {
    GUID guid;
    const char* text;
  } kCases[] = {
      {{0x0F3A59C2, 0x6B1E, 0x4D7A, {0x9C, 0x2B, 0x3D, 0x4E, 0x5F, 0x60, 0x71, 0x82}},
       "{0F3A59C2-6B1E-4d7a-9C2B-3D4E5F607182}"},
      {{0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}}, "{00000000-0000-0000-0000-000000000000}"},
      {{0xFFFFFFFF, 0xABCD, 0xABCD, {0xAB, 0xCD, 0xEF, 0xFF, 0x01, 0x02, 0x0A, 0xFE}},
       "{FFFFFFFF-ABCD-abcd-ABCD-EFFF01020AFE}"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatGuidText(c.guid), c.text);
  }
}

TEST(GuidTextTest, NewGuidsAreWellFormedAndDistinct) {
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    std::string text = NewGuidText();
    ASSERT_TRUE(WellFormed(text));
    seen.insert(text);
  }
  EXPECT_EQ(seen.size(), 200u);
}

// A thread that already lives in the multithreaded apartment keeps its COM:
// the GUID helper must not undo an initialisation it did not make.
TEST(GuidTextTest, LeavesTheCallersApartmentAlone) {
  HRESULT stillInitialised = E_FAIL;
  std::string text;
  std::thread([&] {
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) return;
    text = NewGuidText();
    stillInitialised = CoInitializeEx(nullptr, COINIT_MULTITHREADED);  // S_FALSE: already in the MTA
    if (SUCCEEDED(stillInitialised)) CoUninitialize();
    CoUninitialize();
  }).join();
  EXPECT_TRUE(WellFormed(text));
  EXPECT_EQ(stillInitialised, S_FALSE);
}

}  // namespace
