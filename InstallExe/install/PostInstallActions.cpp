/*
 * Turns the post-install settings into an ordered list of steps, then starts each one.
 * PlanPostInstallActions never touches the disk: whether the auxiliary program exists comes in as
 * an argument, so a plan can be checked in tests. RunPostInstallActions makes that one disk check
 * and then dispatches each step by its kind.
 */
#include "install/PostInstallActions.h"

#include <windows.h>
#include <shellapi.h>

#include "install/HiddenProcess.h"
#include "system/DesktopLaunch.h"
#include "system/TextUtil.h"

std::vector<std::wstring> DllListNames(const std::wstring& list) {
  std::vector<std::wstring> names;
  // Empty pieces are dropped: a piece left empty, as between "a||b", would otherwise join to the
  // bare install folder and register that.
  for (std::wstring& piece : SplitText(list, L"|"))
    if (!piece.empty()) names.push_back(std::move(piece));
  return names;
}

std::vector<PostInstallStep> PlanPostInstallActions(const InstallContext& context, const PostInstallConfig& config,
                                                    bool relateToolExists) {
  using Kind = PostInstallStep::Kind;
  const std::wstring& dir = context.installDir;
  std::vector<PostInstallStep> steps;
  if (!config.relateToolName.empty() && relateToolExists) {
    const std::wstring tool = dir + config.relateToolName;
    // Only a bitness of exactly 32 picks the 32-bit DLL name; any other value, 64 included, picks
    // the 64-bit one.
    const std::wstring& dll = context.bitness == 32 ? config.regDllName32 : config.regDllName64;
    steps.push_back({Kind::kShellHidden, tool, L"relatefile"});
    steps.push_back({Kind::kShellOpen, tool, L"regdll=" + dir + dll});
  }
  if (!config.openAfterInstallName.empty())
    steps.push_back({Kind::kShellOpen, dir + config.openAfterInstallName, config.openAfterInstallArgs});
  if (!config.regsvrList32.empty()) {
    // Example: with list32 "a.dll" and list64 "b.dll", a 64-bit system registers only b.dll. With
    // list64 empty, a.dll is registered on any system. An empty list32 skips both lists, even when
    // list64 is set.
    const std::wstring& list =
        !config.regsvrList64.empty() && context.bitness != 32 ? config.regsvrList64 : config.regsvrList32;
    for (const std::wstring& name : DllListNames(list)) steps.push_back({Kind::kRegisterDll, dir + name, L""});
  }
  for (const std::wstring& name : DllListNames(config.regsvrListCommon))
    steps.push_back({Kind::kRegisterDll, dir + name, L""});
  return steps;
}

void RunPostInstallActions(const InstallContext& context, const PostInstallConfig& config) {
  bool relateToolExists = false;
  // Checked only when a name is set, since an empty name would test the install folder itself and
  // find it.
  if (!config.relateToolName.empty())
    relateToolExists = GetFileAttributesW((context.installDir + config.relateToolName).c_str()) != INVALID_FILE_ATTRIBUTES;
  for (const PostInstallStep& step : PlanPostInstallActions(context, config, relateToolExists)) {
    switch (step.kind) {
      case PostInstallStep::Kind::kShellHidden:
        ShellExecuteW(nullptr, L"open", step.file.c_str(), step.parameters.c_str(), nullptr, SW_HIDE);
        break;
      case PostInstallStep::Kind::kShellOpen:
        ShellOpen(step.file, step.parameters);
        break;
      case PostInstallStep::Kind::kRegisterDll:
        RegisterDllSilently(step.file);
        break;
    }
  }
}
