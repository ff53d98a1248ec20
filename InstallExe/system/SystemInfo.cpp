#include "system/SystemInfo.h"

#include <cstdio>
#include <vector>

#include "base/ScopedHandle.h"
#include "system/SystemLibrary.h"

namespace {

constexpr int kDefaultOsClass = 4;
constexpr int kWindows8AndLaterClass = 5;
constexpr DWORD kFirstWindows11Build = 22000;

using RtlGetNtVersionNumbersFn = void(WINAPI*)(DWORD*, DWORD*, DWORD*);

// Build number of the running system (low 16 bits; the high bits carry
// flags), or 0 when ntdll does not have the function.
DWORD NtBuildNumber() {
  nbase::ScopedLibrary ntdll(LoadSystemLibrary(L"ntdll.dll"));
  auto getVersion = nbase::GetProc<RtlGetNtVersionNumbersFn>(ntdll.get(), "RtlGetNtVersionNumbers");
  if (!getVersion) return 0;
  DWORD major = 0, minor = 0, build = 0;
  getVersion(&major, &minor, &build);
  return build & 0xFFFF;
}

bool ReportedVersion(DWORD& major, DWORD& minor) {
  OSVERSIONINFOW info = {};
  info.dwOSVersionInfoSize = sizeof(info);
  if (!GetVersionExW(&info)) return false;
  major = info.dwMajorVersion;
  minor = info.dwMinorVersion;
  return true;
}

}  // namespace

int OsClassForVersion(DWORD major, DWORD minor) {
  if (major == 5) {
    switch (minor) {
      case 0: return 0;
      case 1: return 1;
      case 2: return 3;
      default: return kDefaultOsClass;
    }
  }
  if (major == 6) {
    switch (minor) {
      case 0: return 2;
      case 2: return kWindows8AndLaterClass;
      default: return kDefaultOsClass;  // 6.1, and 6.3 or later
    }
  }
  return kDefaultOsClass;
}

std::string OsNameForVersion(DWORD major, DWORD minor, DWORD build) {
  switch (OsClassForVersion(major, minor)) {
    case kDefaultOsClass: return "win7";
    case kWindows8AndLaterClass: return build >= kFirstWindows11Build ? "win11" : "win10";
    default: return "winXP";
  }
}

int GetOsClass() {
  DWORD major = 0, minor = 0;
  if (!ReportedVersion(major, minor)) return kDefaultOsClass;
  return OsClassForVersion(major, minor);
}

DWORD GetOsMajorVersion() {
  DWORD major = 0, minor = 0;
  // A failed query means a system new enough to have changed the call.
  return ReportedVersion(major, minor) ? major : 10;
}

WORD NativeProcessorArchitecture() {
  using GetNativeSystemInfoFn = void(WINAPI*)(LPSYSTEM_INFO);
  SYSTEM_INFO info = {};
  // Looked up by name: Windows 2000 has no GetNativeSystemInfo. A 32-bit
  // program on a 64-bit system must ask for the native record, or it is told
  // about its own emulated processor.
  HMODULE kernel32 = GetModuleHandleW(L"kernel32");
  auto getNative = kernel32 ? reinterpret_cast<GetNativeSystemInfoFn>(
                                  reinterpret_cast<void*>(GetProcAddress(kernel32, "GetNativeSystemInfo")))
                            : nullptr;
  if (getNative) getNative(&info);
  else GetSystemInfo(&info);
  return info.wProcessorArchitecture;
}

std::string GetOsName() {
  DWORD major = 0, minor = 0;
  if (!ReportedVersion(major, minor)) return OsNameForVersion(0, 0, 0);
  // Only class 5 needs the build number; the others skip loading ntdll.
  DWORD build = OsClassForVersion(major, minor) == kWindows8AndLaterClass ? NtBuildNumber() : 0;
  return OsNameForVersion(major, minor, build);
}

std::string FormatFileVersion(DWORD versionMs, DWORD versionLs) {
  char text[48];
  std::snprintf(text, sizeof(text), "%d.%d.%d.%d", HIWORD(versionMs), LOWORD(versionMs), HIWORD(versionLs),
                LOWORD(versionLs));
  return text;
}

std::string FileVersionText(const std::wstring& path) {
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  if (size == 0) return std::string();
  std::vector<BYTE> block(size);
  if (!GetFileVersionInfoW(path.c_str(), 0, size, block.data())) return std::string();
  void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(block.data(), L"\\", &value, &length) || !value || length < sizeof(VS_FIXEDFILEINFO))
    return std::string();
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
  // A block without the signature is not a version record at all.
  if (fixed->dwSignature != 0xFEEF04BD) return std::string();
  return FormatFileVersion(fixed->dwFileVersionMS, fixed->dwFileVersionLS);
}

std::wstring OwnExecutablePath() {
  // MAX_PATH is not a limit on long-path systems: grow until the name fits.
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return std::wstring();
    if (length < buffer.size()) return std::wstring(buffer.data(), length);
    if (buffer.size() >= 32768) return std::wstring();
    buffer.resize(buffer.size() * 2);
  }
}

std::string GetOwnFileVersion() {
  std::wstring path = OwnExecutablePath();
  return path.empty() ? std::string() : FileVersionText(path);
}
