// The operating system's class and name as the statistics report them, and
// the installer's own file version.
#pragma once

#include <windows.h>

#include <string>

// Class code of a reported Windows version: 5.0 gives 0, 5.1 gives 1,
// 5.2 gives 3, 6.0 gives 2, 6.2 gives 5, everything else (6.1, 6.3, 10.0,
// 5.3+, 6.4+) gives 4.
int OsClassForVersion(DWORD major, DWORD minor);

// Name of a reported version: "winXP" for classes 0 to 3, "win7" for class 4,
// and for class 5 "win11" when `build` (the build number's low 16 bits, 0 when
// unknown) is 22000 or more, else "win10".
std::string OsNameForVersion(DWORD major, DWORD minor, DWORD build);

// OsClassForVersion of what GetVersionExW reports; 4 when the query fails.
// The program declares no supported systems in its manifest, so Windows 8
// and later all report 6.2 here.
int GetOsClass();

// The major version GetVersionExW reports (10 when the query fails).
DWORD GetOsMajorVersion();

// The processor architecture of the system itself (PROCESSOR_ARCHITECTURE_*),
// also when this program runs as a 32-bit program on a 64-bit system.
WORD NativeProcessorArchitecture();

// OsNameForVersion of the running system; the build number, which tells
// Windows 11 apart, comes from ntdll's RtlGetNtVersionNumbers. Never fails.
std::string GetOsName();

// "major.minor.build.revision" of a fixed file version's two double words.
std::string FormatFileVersion(DWORD versionMs, DWORD versionLs);

// The file version of the executable or DLL at `path`, formatted by
// FormatFileVersion, or "" when it has no (readable) version resource.
std::string FileVersionText(const std::wstring& path);

// Full path of the running executable, however long; "" on failure.
std::wstring OwnExecutablePath();

// FileVersionText of the running executable.
std::string GetOwnFileVersion();
