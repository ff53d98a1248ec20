/*
 * Tests how post-install actions are planned and run. PlanPostInstallActions turns a
 * configuration, the system bitness and whether the auxiliary tool exists into an ordered list of
 * steps, which Describe renders as text for comparison. RunPostInstallActions is then exercised
 * for real, with recorder programs and probe DLLs that leave record files in the install folder
 * for the test to wait on.
 */
#include "install/PostInstallActions.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

#include "install/RegistrationTestSupport.h"
#include "support/ScopedTempFolder.h"

namespace {

using Kind = PostInstallStep::Kind;

// Each step becomes its kind, its file with the three-character "C:\" prefix from Context removed,
// and its parameters if any, followed by ";".
std::string Describe(const std::vector<PostInstallStep>& steps) {
  std::wstring out;
  for (const PostInstallStep& s : steps)
    out += (s.kind == Kind::kShellHidden ? L"hidden " : s.kind == Kind::kShellOpen ? L"open " : L"regsvr ") +
           s.file.substr(3) + (s.parameters.empty() ? L"" : L" " + s.parameters) + L";";
  return std::string(out.begin(), out.end());  // the cases are ASCII
}

InstallContext Context(int bitness) {
  InstallContext context;
  context.bitness = bitness;
  context.installDir = L"C:\\";
  return context;
}

// A default configuration plans no step on either bitness, even when the tool exists.
TEST(PostInstallPlanTest, ThisProductStartsNothing) {
  EXPECT_TRUE(PlanPostInstallActions(Context(64), PostInstallConfig(), true).empty());
  EXPECT_TRUE(PlanPostInstallActions(Context(32), PostInstallConfig(), true).empty());
}

TEST(PostInstallPlanTest, StepsByConfiguration) {
  PostInstallConfig full;
  full.relateToolName = L"rel.exe";
  full.regDllName32 = L"r32.dll";
  full.regDllName64 = L"r64.dll";
  full.openAfterInstallName = L"open.exe";
  full.openAfterInstallArgs = L"-a b";
  full.regsvrList32 = L"a.dll||b.dll|";
  full.regsvrList64 = L"p.dll";
  full.regsvrListCommon = L"|c.dll|d.dll";
  PostInstallConfig only32 = full;
  only32.regsvrList64.clear();
  PostInstallConfig no32 = full;
  no32.regsvrList32.clear();

  struct Case {
    const char* name;
    const PostInstallConfig& config;
    int bitness;
    bool toolExists;
    const char* steps;
  } const cases[] = {
      {"64-bit", full, 64, true,
       "hidden rel.exe relatefile;open rel.exe regdll=C:\\r64.dll;open open.exe -a b;regsvr p.dll;regsvr c.dll;"
       "regsvr d.dll;"},
      {"32-bit", full, 32, true,
       "hidden rel.exe relatefile;open rel.exe regdll=C:\\r32.dll;open open.exe -a b;regsvr a.dll;regsvr b.dll;"
       "regsvr c.dll;regsvr d.dll;"},
      {"tool missing", full, 64, false, "open open.exe -a b;regsvr p.dll;regsvr c.dll;regsvr d.dll;"},
      {"no 64-bit list", only32, 64, false, "open open.exe -a b;regsvr a.dll;regsvr b.dll;regsvr c.dll;regsvr d.dll;"},
      {"64-bit list alone does nothing", no32, 64, false, "open open.exe -a b;regsvr c.dll;regsvr d.dll;"},
  };
  // The order is fixed: the hidden relatefile run, the regdll run, the program opened after
  // installation, the list for the bitness, then the common list. On 64-bit systems the 64-bit
  // list replaces the 32-bit one only when the 32-bit list is non-empty, and the two tool runs
  // require the tool to exist.
  for (const Case& c : cases)
    EXPECT_EQ(Describe(PlanPostInstallActions(Context(c.bitness), c.config, c.toolExists)), c.steps) << c.name;
}

// The whole mechanism for real: stand-in programs record how they were
// started, probe DLLs record their registration.
TEST(PostInstallActionsTest, RunsEveryConfiguredStart) {
  ScopedTempFolder box;
  InstallContext context;
  context.bitness = 64;
  context.installDir = box.Folder(L"Install Folder");
  for (const wchar_t* program : {L"relate.exe", L"open.exe"})
    ASSERT_TRUE(regtest::CopyHelper(L"lv_recorder.exe", context.installDir + program));
  for (const wchar_t* dll : {L"a.dll", L"b.dll", L"c.dll"})
    ASSERT_TRUE(regtest::CopyHelper(L"lv_registration_probe.dll", context.installDir + dll));
  PostInstallConfig config;
  config.relateToolName = L"relate.exe";
  config.regDllName64 = L"ext64.dll";
  config.openAfterInstallName = L"open.exe";
  config.openAfterInstallArgs = L"--first two";
  config.regsvrList32 = L"a.dll";
  config.regsvrList64 = L"b.dll|";
  config.regsvrListCommon = L"c.dll";

  RunPostInstallActions(context, config);

  // The install folder without its trailing separator, which is the current folder each DLL
  // registration must run in.
  const std::wstring folder = context.installDir.substr(0, context.installDir.size() - 1);
  EXPECT_EQ(regtest::WaitForText(context.installDir + L"b.dll.registered"), folder);
  EXPECT_EQ(regtest::WaitForText(context.installDir + L"c.dll.registered"), folder);

  auto relate = regtest::WaitForRecords(context.installDir + L"relate.exe", 2);
  ASSERT_EQ(relate.size(), 2u);
  std::vector<std::wstring> relateRuns;
  for (const auto& r : relate) {
    // Keeps only what follows the quoted program path, meaning the parameters.
    size_t parameters = r.commandLine.rfind(L".exe\"") + 5;
    relateRuns.push_back(r.showState + L" |" + r.commandLine.substr(parameters));
  }
  // The two runs finish in no fixed order, so the records are sorted before they are compared.
  std::sort(relateRuns.begin(), relateRuns.end());
  // Flag 1 means the show state was given: show 0 hides the relatefile run, and show 5 shows the
  // regdll run.
  EXPECT_EQ(relateRuns, (std::vector<std::wstring>{L"flags 1 show 0 | relatefile",
                                                   L"flags 1 show 5 | regdll=" + context.installDir + L"ext64.dll"}));

  auto opened = regtest::WaitForRecords(context.installDir + L"open.exe", 1);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].showState, L"flags 1 show 5");
  // The last 12 characters are exactly " --first two", so the arguments are passed after the
  // program path unchanged.
  EXPECT_EQ(opened[0].commandLine.substr(opened[0].commandLine.size() - 12), L" --first two");

  // a.dll is in the list a 64-bit system replaces.
  EXPECT_EQ(GetFileAttributesW((context.installDir + L"a.dll.registered").c_str()), INVALID_FILE_ATTRIBUTES);
}

// relate.exe is configured but never copied, so neither of its runs may start, while the common
// list is still registered.
TEST(PostInstallActionsTest, MissingAuxiliaryProgramStartsNothingOfIt) {
  ScopedTempFolder box;
  InstallContext context;
  context.bitness = 32;
  context.installDir = box.Folder(L"i");
  ASSERT_TRUE(regtest::CopyHelper(L"lv_registration_probe.dll", context.installDir + L"c.dll"));
  PostInstallConfig config;
  config.relateToolName = L"relate.exe";
  config.regDllName32 = L"x.dll";
  config.regsvrListCommon = L"c.dll";
  RunPostInstallActions(context, config);
  EXPECT_FALSE(regtest::WaitForText(context.installDir + L"c.dll.registered").empty());
  // Neither relate.exe run may leave a record, so the folder holds nothing beyond the DLL and its
  // registration record.
  EXPECT_EQ(ScopedTempFolder::List(context.installDir).size(), 2u) << "only c.dll and its record";
}

}  // namespace
