// The product-specific starts that follow the file copy: an auxiliary
// program run with "relatefile" and with "regdll=<DLL>", a program opened
// once, and two lists of DLLs registered with regsvr32. An empty setting
// switches its action off; this product sets none, so nothing runs, but the
// mechanism takes other settings for tests and other products.
//
// Nothing waits for the started programs: they run alongside each other and
// the rest of the installation, in no guaranteed order.
#pragma once

#include <string>
#include <vector>

#include "install/InstallContext.h"
#include "product/ProductConstants.h"

// File names are relative to the install folder; DLL lists separate names
// with '|'.
struct PostInstallConfig {
  std::wstring relateToolName = kRelateToolName;
  std::wstring regDllName32 = kRegDllName32;
  std::wstring regDllName64 = kRegDllName64;
  std::wstring openAfterInstallName = kOpenAfterInstallName;
  std::wstring openAfterInstallArgs = kOpenAfterInstallArgs;
  std::wstring regsvrList32 = kRegsvrList32;
  std::wstring regsvrList64 = kRegsvrList64;
  std::wstring regsvrListCommon = kRegsvrListCommon;
};

struct PostInstallStep {
  enum class Kind {
    kShellHidden,  // ShellExecuteW "open" with SW_HIDE
    kShellOpen,    // ShellOpen: "open", shown
    kRegisterDll,  // RegisterDllSilently; `parameters` is empty
  };
  Kind kind;
  std::wstring file;
  std::wstring parameters;
};

// The names of a '|'-separated list, in order, without empty pieces.
std::vector<std::wstring> DllListNames(const std::wstring& list);

// The steps for `context` under `config`, in the order they are started:
// the auxiliary program twice (only when `relateToolExists`), the program to
// open, the first DLL list (regsvrList64 instead of regsvrList32 on a 64-bit
// system when set; nothing when regsvrList32 is empty), the common list.
std::vector<PostInstallStep> PlanPostInstallActions(const InstallContext& context, const PostInstallConfig& config,
                                                    bool relateToolExists);

// Starts the planned steps; whether the auxiliary program exists is checked
// on disk. Results are not examined: a step that fails does not stop the
// next.
void RunPostInstallActions(const InstallContext& context, const PostInstallConfig& config = PostInstallConfig());
