// The text rules of paths.
#include "system/PathText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Replaces every character outside printable ASCII (0x20 to 0x7E) with '?', so SCOPED_TRACE gets a
// narrow string it can print.
std::string Narrow(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) out += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
  return out;
}

TEST(PathTextTest, ParentFolder) {
  const struct {
    const wchar_t* path;
    const wchar_t* parent;
  } kCases[] = {
      {L"C:\\a\\b/c.txt", L"C:\\a\\b"},
      {L"C:\\a\\sub/", L"C:\\a"},
      {L"C:\\a\\x//y", L"C:\\a\\x"},
      {L"C:\\a", L"C:"},
      {L"C:", L""},
      {L"x", L""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(Narrow(c.path));
    EXPECT_EQ(ParentFolder(c.path), c.parent);
  }
}

}  // namespace
