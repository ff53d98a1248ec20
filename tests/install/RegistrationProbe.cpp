// The Windows side of the registration end-to-end test: runs one
// registration step with an install context taken from the command line, so
// the test can check the result with host tools (reg, configparser, lnkinfo).
//
//   uninstall <installDir> <bitness>
//   record <installDir> <setup> <packdt> <bdvid> <mid> <pos> <os> <app>
//   shortcuts <installDir> <bitness>
//       prints the desktop, Programs and all-users desktop folders it used,
//       one a line, UTF-8.
// Exit code 0 when the step ran, 2 on a usage error.
#include <windows.h>

#include <cstdio>
#include <string>

#include "install/InstallContext.h"
#include "install/InstallRecord.h"
#include "install/Shortcuts.h"
#include "install/UninstallEntry.h"

namespace {

std::string Utf8(const std::wstring& text) {
  int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &out[0], n, nullptr, nullptr);
  return out;
}

// Context fields are narrow text in code page 936, as the window derives them.
std::string Narrow(const wchar_t* text) {
  int n = WideCharToMultiByte(936, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(n > 0 ? n - 1 : 0, '\0');
  if (n > 1) WideCharToMultiByte(936, 0, text, -1, &out[0], n, nullptr, nullptr);
  return out;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) return 2;
  const std::wstring command = argv[1];
  InstallContext context;
  context.installDir = argv[2];
  if (command == L"uninstall" && argc == 4) {
    context.bitness = _wtoi(argv[3]);
    WriteUninstallEntry(context);
    return 0;
  }
  if (command == L"record" && argc == 10) {
    context.setup = Narrow(argv[3]);
    context.packdt = context.ver = Narrow(argv[4]);
    context.bdvid = Narrow(argv[5]);
    context.installId = Narrow(argv[6]);
    context.pos = Narrow(argv[7]);
    context.os = Narrow(argv[8]);
    context.appId = Narrow(argv[9]);
    WriteInstallRecord(context);
    return 0;
  }
  if (command == L"shortcuts" && argc == 4) {
    context.bitness = _wtoi(argv[3]);
    ShortcutFolders folders = LookUpShortcutFolders();
    CreateShortcuts(context, folders);
    std::printf("%s\n%s\n%s\n", Utf8(folders.desktop).c_str(), Utf8(folders.programs).c_str(),
                Utf8(folders.commonDesktop).c_str());
    return 0;
  }
  return 2;
}
