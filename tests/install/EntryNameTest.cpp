#include "install/EntryName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Narrow(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) out += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
  return out;
}

TEST(EntryNameTest, CleaningRemovesWhatLeadsOutOfTheFolder) {
  const struct {
    const wchar_t* stored;
    const wchar_t* cleaned;
  } kCases[] = {
      {L"C:\\x.txt", L"x.txt"},
      {L"\\x.txt", L"x.txt"},
      {L"../x.txt", L"x.txt"},
      {L"lib/../../x.dll", L"x.dll"},
      {L"C:\\tools\\x.dll", L"tools\\x.dll"},
      {L"/bin/a.exe", L"bin/a.exe"},
      // The rules repeat until none applies, in any order of appearance.
      {L"C:\\\\x", L"x"},
      {L"C:../x", L"x"},
      {L"/../C:/x", L"x"},
      {L"//server/share/x", L"server/share/x"},
      {L"..\\..\\..\\x", L"x"},
      {L"a/b/..\\c", L"c"},
      {L"\\\\?\\C:\\x", L"?\\C:\\x"},  // left for the safety check to refuse
      // Dots that are not a ".." component stay.
      {L"a..b/x", L"a..b/x"},
      {L"..a/x", L"..a/x"},
      {L"a/...", L"a/..."},
      {L"x/..", L"x/.."},  // not followed by a separator: refused later
      {L"sub/", L"sub/"},
      {L"\u4E2D\u6587/\u6587\u4EF6.txt", L"\u4E2D\u6587/\u6587\u4EF6.txt"},
      {L"../", L""},
      {L"C:", L""},
      {L"", L""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(Narrow(c.stored));
    EXPECT_EQ(CleanEntryName(c.stored), c.cleaned);
  }
}

TEST(EntryNameTest, SafeNamesAreThoseWindowsTakesLiterally) {
  const struct {
    const wchar_t* name;
    bool safe;
  } kCases[] = {
      {L"x.txt", true},
      {L"bin/a.exe", true},
      {L"bin\\sub/a.exe", true},
      {L"sub/", true},
      {L"a/./b", true},
      {L".hidden", true},
      {L"a..b", true},
      {L"COM10", true},
      {L"CONSOLE.txt", true},
      {L"nul2", true},
      {L"\u4E2D\u6587/\u6587\u4EF6.txt", true},
      // Names of nothing but the install folder itself.
      {L"", false},
      {L"./", false},
      {L"/", false},
      // Alternate data streams and drive-relative paths.
      {L"a:b", false},
      {L"sub/x.txt:stream", false},
      {L"x.txt::$DATA", false},
      // Device names, with or without extension, spaces or case.
      {L"CON", false},
      {L"con.txt", false},
      {L"lib/NUL", false},
      {L"lib/nul.tar.gz", false},
      {L"COM1.log", false},
      {L"lpt9", false},
      {L"Aux .x", false},
      {L"CONIN$", false},
      {L"COM\u00B9", false},
      // Windows drops trailing dots and spaces: "x.txt." would become "x.txt".
      {L"x.txt.", false},
      {L"x.txt ", false},
      {L"dir./x", false},
      {L"...", false},
      {L" ", false},
      // Parent references left by cleaning, wildcards and other reserved characters.
      {L"..", false},
      {L"x/..", false},
      {L"x/../", false},
      {L"a<b", false},
      {L"a>b", false},
      {L"a\"b", false},
      {L"a|b", false},
      {L"a?b", false},
      {L"a*b", false},
      {L"a\x01" L"b", false},
      {L"a\tb", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(Narrow(c.name));
    EXPECT_EQ(IsSafeEntryName(c.name), c.safe);
  }
}

TEST(EntryNameTest, TargetPathIsRefusedPastTheWin32Limits) {
  const std::wstring dir = L"C:\\Inst\\";  // 8 characters
  const struct {
    const char* what;
    std::wstring name;
    bool directory;
    bool fits;
  } kCases[] = {
      {"file of 259 characters", std::wstring(kMaxPathChars - 8, L'f'), false, true},
      {"file of 260 characters", std::wstring(kMaxPathChars - 7, L'f'), false, false},
      {"folder of 247 characters for a file", std::wstring(kMaxFolderChars - 8, L'd') + L"\\f", false, true},
      {"folder of 248 characters for a file", std::wstring(kMaxFolderChars - 7, L'd') + L"\\f", false, false},
      {"directory entry of 247 characters", std::wstring(kMaxFolderChars - 8, L'd') + L"/", true, true},
      {"directory entry of 248 characters", std::wstring(kMaxFolderChars - 7, L'd') + L"/", true, false},
      {"unsafe name", L"a:b", false, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    std::wstring target = EntryTargetPath(dir, c.name, c.directory);
    EXPECT_EQ(target, c.fits ? dir + c.name : L"");
  }
}

}  // namespace
