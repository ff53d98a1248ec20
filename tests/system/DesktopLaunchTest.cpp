#include "system/DesktopLaunch.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "base/ScopedHandle.h"
#include "support/HelperProgramPath.h"
#include "support/ScopedTempFolder.h"
#include "system/HandleCount.h"

namespace {

constexpr DWORD kStartLimitMs = 30000;

// Runs lv_fake_shell.exe, which makes its window the desktop's shell window
// for as long as this object lives.
class FakeShell {
 public:
  FakeShell() {
    std::wstring unique = std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount());
    std::wstring readyName = L"lv-fake-shell-ready-" + unique, stopName = L"lv-fake-shell-stop-" + unique;
    ready_.reset(CreateEventW(nullptr, TRUE, FALSE, readyName.c_str()));
    stop_.reset(CreateEventW(nullptr, TRUE, FALSE, stopName.c_str()));
    std::wstring commandLine =
        L"\"" + HelperProgramPath(L"lv_fake_shell.exe") + L"\" " + readyName + L" " + stopName;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    if (!ready_ || !stop_ ||
        !CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
      return;
    process_.reset(info.hProcess);
    nbase::ScopedHandle thread(info.hThread);
    HANDLE waitFor[] = {ready_.get(), process_.get()};
    running_ = WaitForMultipleObjects(2, waitFor, FALSE, kStartLimitMs) == WAIT_OBJECT_0;
  }
  ~FakeShell() {
    if (!process_) return;
    SetEvent(stop_.get());
    if (WaitForSingleObject(process_.get(), kStartLimitMs) != WAIT_OBJECT_0) TerminateProcess(process_.get(), 1);
  }

  bool running() const { return running_; }

 private:
  nbase::ScopedHandle ready_, stop_, process_;
  bool running_ = false;
};

// What lv_launch_target.exe recorded in `folder`: its current folder and its
// command line, or an empty record when it did not run within the limit.
struct LaunchRecord {
  std::wstring currentFolder, commandLine;
  bool ran = false;
};

LaunchRecord ReadRecord(const std::wstring& folder) {
  LaunchRecord record;
  HANDLE file = CreateFileW((folder + L"\\launched.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return record;
  wchar_t text[4096];
  DWORD read = 0;
  BOOL ok = ReadFile(file, text, sizeof(text), &read, nullptr);
  CloseHandle(file);
  if (!ok) return record;
  std::wstring all(text, read / sizeof(wchar_t));
  size_t lineEnd = all.find(L'\n');
  record.currentFolder = all.substr(0, lineEnd);
  record.commandLine = lineEnd == std::wstring::npos ? L"" : all.substr(lineEnd + 1);
  record.ran = true;
  return record;
}

// Waits for the launched program's record; the limit only bounds a failing
// run, nothing is judged by how long the start took.
LaunchRecord WaitForRecord(const std::wstring& folder) {
  for (DWORD waited = 0; waited < kStartLimitMs; waited += 50) {
    LaunchRecord record = ReadRecord(folder);
    if (record.ran) return record;
    Sleep(50);
  }
  return LaunchRecord();
}

std::wstring WithoutTrailingBackslash(std::wstring path) {
  if (path.size() > 3 && path.back() == L'\\') path.pop_back();
  return path;
}

// <temp>\app dir\launch target.exe, the program to start; <temp>\app.exe, a
// decoy that an unquoted command line would start instead; <temp>\work dir,
// the working folder to give. (The rig's Unix side has no Chinese locale, so
// its file names stay ASCII.)
struct LaunchLayout {
  ScopedTempFolder root{L"launch"};
  std::wstring appFolder = WithoutTrailingBackslash(root.Folder(L"app dir"));
  std::wstring program = appFolder + L"\\launch target.exe";
  std::wstring workFolder = WithoutTrailingBackslash(root.Folder(L"work dir"));
  bool ready = GetFileAttributesW(workFolder.c_str()) != INVALID_FILE_ATTRIBUTES &&
               CopyFileW(HelperProgramPath(L"lv_launch_target.exe").c_str(), program.c_str(), FALSE) &&
               CopyFileW(HelperProgramPath(L"lv_launch_target.exe").c_str(), (root.path() + L"app.exe").c_str(),
                         FALSE);
};

TEST(DesktopLaunchTest, WithoutADesktopShellNothingStarts) {
  ASSERT_FALSE(IsWindow(GetShellWindow())) << "a desktop shell is running; this case needs none";
  LaunchLayout layout;
  ASSERT_TRUE(layout.ready);
  EXPECT_FALSE(LaunchAsDesktopUser(layout.program, layout.workFolder + L"\\"));
  // Had anything started, it would have written its record by now.
  Sleep(1000);
  EXPECT_FALSE(ReadRecord(layout.appFolder).ran);
  EXPECT_FALSE(ReadRecord(layout.root.pathWithoutSlash()).ran);
}

TEST(DesktopLaunchTest, StartsThatProgramInTheGivenFolderWithTheShellsToken) {
  LaunchLayout layout;
  ASSERT_TRUE(layout.ready);
  FakeShell shell;
  ASSERT_TRUE(shell.running());

  const long handlesBefore = OwnHandleCount();
  ASSERT_TRUE(LaunchAsDesktopUser(layout.program, layout.workFolder + L"\\"));
  EXPECT_EQ(OwnHandleCount(), handlesBefore) << "a process or token handle was left open";
  LaunchRecord record = WaitForRecord(layout.appFolder);
  ASSERT_TRUE(record.ran) << "the program did not start";
  EXPECT_EQ(WithoutTrailingBackslash(record.currentFolder), layout.workFolder);
  EXPECT_EQ(record.commandLine, L"\"" + layout.program + L"\"");
  EXPECT_FALSE(ReadRecord(layout.root.pathWithoutSlash()).ran) << "the decoy app.exe ran";
}

TEST(DesktopLaunchTest, AddressOpenCommandLine) {
  const struct {
    const wchar_t* address;
    const wchar_t* commandLine;
  } kCases[] = {
      {L"https://example.com/help?a=1&b=2",
       L"\"C:\\windows\\system32\\rundll32.exe\" url.dll,FileProtocolHandler https://example.com/help?a=1&b=2"},
      {L"mailto:help@example.com",
       L"\"C:\\windows\\system32\\rundll32.exe\" url.dll,FileProtocolHandler mailto:help@example.com"},
      // What could end the argument early or smuggle in another line.
      {L"https://example.com/\" x", L""},
      {L"https://example.com/\nx", L""},
      {L"", L""},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(AddressOpenCommandLine(L"C:\\windows\\system32", c.address), c.commandLine);
  }
}

TEST(DesktopLaunchTest, AnAddressOpensAsTheDesktopUser) {
  LaunchLayout layout;
  ASSERT_TRUE(layout.ready);
  // The shell's opener for a program's path is the program itself: what
  // started it shows which way the address went.
  EXPECT_FALSE(OpenAddressAsDesktopUser(layout.program)) << "without a desktop shell nothing may start";
  Sleep(1000);
  EXPECT_FALSE(ReadRecord(layout.appFolder).ran);

  FakeShell shell;
  ASSERT_TRUE(shell.running());
  ASSERT_TRUE(OpenAddressAsDesktopUser(layout.program));
  EXPECT_TRUE(WaitForRecord(layout.appFolder).ran) << "the opener did not open the address";
}

TEST(DesktopLaunchTest, MissingProgramReportsFalse) {
  ScopedTempFolder folder;
  FakeShell shell;
  ASSERT_TRUE(shell.running());
  EXPECT_FALSE(LaunchAsDesktopUser(folder.path() + L"no such program.exe", folder.pathWithoutSlash()));
}

TEST(DesktopLaunchTest, ShellOpenPassesTheParameters) {
  LaunchLayout layout;
  ASSERT_TRUE(layout.ready);
  const std::wstring parameters = L"regdll=C:\\x y\\a.dll \"b c\" \u4E2D";
  ASSERT_TRUE(ShellOpen(layout.program, parameters));
  LaunchRecord record = WaitForRecord(layout.appFolder);
  ASSERT_TRUE(record.ran) << "the program did not start";
  ASSERT_GE(record.commandLine.size(), parameters.size());
  EXPECT_EQ(record.commandLine.substr(record.commandLine.size() - parameters.size()), parameters)
      << "command line: " << testing::PrintToString(record.commandLine);
  EXPECT_NE(record.commandLine.find(layout.program), std::wstring::npos);
  EXPECT_FALSE(ReadRecord(layout.root.pathWithoutSlash()).ran) << "the decoy app.exe ran";
}

TEST(DesktopLaunchTest, ShellOpenOfAMissingFileReportsFalse) {
  ScopedTempFolder folder;
  EXPECT_FALSE(ShellOpen(folder.path() + L"no such program.exe", L""));
}

}  // namespace
