/*
 * Tests starting helper programs without a window. ProgramOfCommandLine takes the program out of a
 * command line, ResolveProgramPath places bare names in a system folder, RunHidden starts the
 * process, and RegisterDllSilently runs regsvr32 on a DLL. The started program is a copied
 * recorder helper, and its records, read through regtest, show its command line, show state and
 * current folder. A fixture plants recorder copies named regsvr32.exe to check that registration
 * runs none of them.
 */
#include "install/HiddenProcess.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cwchar>

#include "install/RegistrationTestSupport.h"
#include "support/ScopedTempFolder.h"

namespace {

using regtest::CopyHelper;

// The program is the text up to the closing quote (or the end) when the line starts with a quote;
// otherwise it is the text up to a space or tab.
TEST(HiddenProcessTest, ProgramOfCommandLine) {
  struct Case {
    const wchar_t* commandLine;
    const wchar_t* program;
  } const cases[] = {
      {L"regsvr32.exe /s \"C:\\a b\\x.dll\"", L"regsvr32.exe"},
      {L"\"C:\\Program Files\\t.exe\" -x", L"C:\\Program Files\\t.exe"},
      {L"\"unterminated", L"unterminated"},
      {L"tool\targ", L"tool"},
      {L"", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(ProgramOfCommandLine(c.commandLine), c.program);
}

TEST(HiddenProcessTest, BareNamesResolveToTheSystemFolder) {
  struct Case {
    const wchar_t* program;
    const wchar_t* path;
  } const cases[] = {
      {L"regsvr32.exe", L"C:\\windows\\system32\\regsvr32.exe"},
      {L"regsvr32", L"C:\\windows\\system32\\regsvr32.exe"},
      {L"C:\\tools\\regsvr32.exe", L"C:\\tools\\regsvr32.exe"},
      {L"sub\\x.exe", L"sub\\x.exe"},
      {L"C:x.exe", L"C:x.exe"},
  };
  // Only a name with no separator and no drive gets the folder, plus ".exe" if it is missing;
  // "sub\x.exe" and the drive-relative "C:x.exe" are returned unchanged.
  for (const Case& c : cases) EXPECT_EQ(ResolveProgramPath(c.program, L"C:\\windows\\system32"), c.path);
}

TEST(HiddenProcessTest, StartsHiddenWithTheGivenCommandLineAndFolder) {
  ScopedTempFolder box;
  const std::wstring program = box.path() + L"with space\\recorder.exe";
  box.Folder(L"with space");
  const std::wstring work = box.Folder(L"work");
  ASSERT_TRUE(CopyHelper(L"lv_recorder.exe", program));
  const std::wstring commandLine = L"\"" + program + L"\" relatefile";

  // The working folder is passed without its trailing backslash, and the recorder must report
  // exactly that string.
  ASSERT_TRUE(RunHidden(commandLine, L"", work.substr(0, work.size() - 1)));

  auto records = regtest::WaitForRecords(program, 1);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].showState, L"flags 1 show 0");  // STARTF_USESHOWWINDOW, SW_HIDE
  EXPECT_EQ(records[0].commandLine, commandLine);
  EXPECT_EQ(records[0].currentFolder, work.substr(0, work.size() - 1));
}

TEST(HiddenProcessTest, StartedProgramsInheritNoHandles) {
  ScopedTempFolder box;
  const std::wstring program = box.path() + L"recorder.exe";
  ASSERT_TRUE(CopyHelper(L"lv_recorder.exe", program));
  // The event is inheritable on purpose; its handle value goes on the command line so the child
  // can try to set it.
  SECURITY_ATTRIBUTES inheritable = {sizeof(inheritable), nullptr, TRUE};
  HANDLE event = CreateEventW(&inheritable, TRUE, FALSE, nullptr);
  ASSERT_NE(event, nullptr);
  wchar_t value[32];
  swprintf(value, 32, L"%llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(event)));

  ASSERT_TRUE(RunHidden(L"\"" + program + L"\" --signal=" + value));
  ASSERT_EQ(regtest::WaitForRecords(program, 1).size(), 1u);
  // An inherited handle keeps its value in the child, which would have set
  // the event through it.
  EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "the program got our handle";
  CloseHandle(event);
}

TEST(HiddenProcessTest, MissingProgramReportsFalse) {
  ScopedTempFolder box;
  // Both a quoted path that does not exist and a bare name that cannot be found must fail.
  EXPECT_FALSE(RunHidden(L"\"" + box.path() + L"none.exe\""));
  EXPECT_FALSE(RunHidden(L"lumivane-no-such-tool.exe /s"));
}

// A copy of regsvr32.exe planted beside the installer or in its current
// folder (typically Downloads) must not be the one that runs.
class PlantedRegsvrTest : public testing::Test {
 protected:
  void SetUp() override {
    // CreateProcessW searches the application's own folder first and then the current folder, so
    // these are the two places where a planted copy would win.
    besideProgram_ = regtest::OwnFolder() + L"regsvr32.exe";
    inCurrentFolder_ = box_.Folder(L"current") + L"regsvr32.exe";
    ASSERT_TRUE(CopyHelper(L"lv_recorder.exe", besideProgram_));
    ASSERT_TRUE(CopyHelper(L"lv_recorder.exe", inCurrentFolder_));
    // The current folder is saved so TearDown can restore it.
    GetCurrentDirectoryW(MAX_PATH, previous_);
    ASSERT_TRUE(SetCurrentDirectoryW((box_.path() + L"current").c_str()));
  }
  void TearDown() override {
    SetCurrentDirectoryW(previous_);
    for (const std::wstring& name : ScopedTempFolder::List(regtest::OwnFolder()))
      if (name.compare(0, 13, L"regsvr32.exe.") == 0) DeleteFileW((regtest::OwnFolder() + name).c_str());
    DeleteFileW(besideProgram_.c_str());
  }
  size_t PlantedRuns() const {
    return regtest::RecordsOf(besideProgram_).size() + regtest::RecordsOf(inCurrentFolder_).size();
  }

  ScopedTempFolder box_;
  std::wstring besideProgram_, inCurrentFolder_;
  wchar_t previous_[MAX_PATH] = {};
};

TEST_F(PlantedRegsvrTest, RegistrationUsesTheSystemCopy) {
  // The threat is real here: a plain search by name finds the planted copy.
  std::wstring naive = L"regsvr32.exe /s";
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  // With no application name, CreateProcessW searches by name and should find the planted copy
  // beside this program.
  ASSERT_TRUE(CreateProcessW(nullptr, &naive[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
  WaitForSingleObject(process.hProcess, regtest::kStartLimitMs);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  ASSERT_EQ(PlantedRuns(), 1u) << "a search by name did not find the planted copy; the test proves nothing";

  // The space in the folder name checks that the DLL path is quoted for regsvr32.
  const std::wstring dll = box_.Folder(L"pack age") + L"probe.dll";
  ASSERT_TRUE(CopyHelper(L"lv_registration_probe.dll", dll));
  ASSERT_TRUE(RegisterDllSilently(dll));

  // The DLL registered itself, from its own folder, and no planted copy ran.
  EXPECT_EQ(regtest::WaitForText(dll + L".registered"), box_.path() + L"pack age");
  EXPECT_EQ(PlantedRuns(), 1u);
}

}  // namespace
