// Starting helper programs without a window, and registering DLLs through the
// system's COM registration tool.
//
// The installer runs elevated, usually from a Downloads folder where anyone
// may have left a program named like a system tool. Windows looks for a bare
// program name in the starting program's own folder and the current folder
// before the system folder, so a bare name is always resolved to the system
// folder here and started by its full path.
#pragma once

#include <string>

// The program a command line starts: its first token, without the quotation
// marks when it is quoted; up to the first blank otherwise.
std::wstring ProgramOfCommandLine(const std::wstring& commandLine);

// True when `program` is a bare file name (no drive, no separator), the kind
// Windows would search for.
bool IsBareProgramName(const std::wstring& program);

// The file a bare `program` means in `systemFolder` (no trailing backslash),
// with ".exe" added when it has no extension, as Windows would add it; any
// other `program` is returned as it is.
std::wstring ResolveProgramPath(const std::wstring& program, const std::wstring& systemFolder);

// The system folder (System32, or SysWOW64 for a 32-bit process on 64-bit
// Windows), without a trailing backslash; "" when the system gives none.
std::wstring SystemFolder();

// "regsvr32.exe /s " followed by `dllPath` in quotation marks.
std::wstring RegsvrCommandLine(const std::wstring& dllPath);

// Starts `commandLine` hidden (SW_HIDE), with normal priority and inheritable
// handles passed on, and does not wait for it. The program is `programName`
// when given, otherwise the command line's first token, resolved to the
// system folder when it is a bare name (ResolveProgramPath). Runs in
// `workingFolder`, or the installer's current folder when that is empty.
// True when the process was created; its handles are closed at once.
bool RunHidden(const std::wstring& commandLine, const std::wstring& programName = L"",
               const std::wstring& workingFolder = L"");

// Runs RegsvrCommandLine(dllPath) with RunHidden from the DLL's own folder,
// so that what the DLL loads by name is never looked for in the installer's
// current folder. Returns RunHidden's result; the registration's own outcome
// is not known.
bool RegisterDllSilently(const std::wstring& dllPath);
